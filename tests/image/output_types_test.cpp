#include "image/output_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/language_table.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik {
namespace {

TEST(OutputTypeNames, ComposeTextsAndFixedPieces) {
  const LanguageTable texts = LanguageTable::numbered();
  struct Case {
    int type;
    const char* name;
    OutputTypeGroup group;
  };
  for (auto [type, name, group] :
       std::vector<Case>{{0, "-", OutputTypeGroup::Other},
                         {3, "<57>", OutputTypeGroup::Universal},
                         {10, "<415>", OutputTypeGroup::Vehicles},
                         {11, "<61>", OutputTypeGroup::Vehicles},
                         {12, "<60>", OutputTypeGroup::Vehicles},
                         {20, "<551>", OutputTypeGroup::Vehicles},
                         {25, "<568>", OutputTypeGroup::Other},
                         {27, "<67>", OutputTypeGroup::Other},
                         {39, "<488>", OutputTypeGroup::Ships},
                         {41, "<418> <637>", OutputTypeGroup::Other},
                         {42, "<619><611>", OutputTypeGroup::Other},
                         {44, "<619><614>", OutputTypeGroup::Other},
                         {45, "<619><612>", OutputTypeGroup::Other},
                         {48, "<202> <387>", OutputTypeGroup::Vehicles},
                         {49, "<746> <386> #1", OutputTypeGroup::Vehicles},
                         {54, "<746> <387> #3", OutputTypeGroup::Vehicles},
                         {56, "<747> <387>", OutputTypeGroup::Vehicles},
                         {57, "", OutputTypeGroup::Hidden},
                         {-1, "", OutputTypeGroup::Hidden}}) {
    EXPECT_EQ(ausgang_2_cmb(texts, type), name) << type;
    EXPECT_EQ(output_type_group(type), group) << type;
  }
  EXPECT_EQ(output_type_option_caption(texts, 0), "<745>");
  EXPECT_EQ(output_type_group_caption_text(OutputTypeGroup::Ships), 744);
  for (int type = 0; type < kOutputTypeCount; ++type)
    EXPECT_FALSE(ausgang_2_cmb(texts, type).empty()) << type;
}

TEST(OutputSettings, OutputsThirteenToSixteenUseTheSecondBlock) {
  struct Case {
    int output, type, brightness, a, b;
  };
  for (auto [output, type, brightness, a, b] :
       {Case{0, 150, 162, 174, 186}, Case{11, 161, 173, 185, 197}, Case{12, 620, 630, 640, 650},
        Case{15, 623, 633, 643, 653}}) {
    EXPECT_EQ(output_type_cv(output), type);
    EXPECT_EQ(output_brightness_cv(output), brightness);
    EXPECT_EQ(output_field_a_cv(output), a);
    EXPECT_EQ(output_field_b_cv(output), b);
  }
}

class ApplyOutputType : public ::testing::Test {
 protected:
  // Output 13 lives in the second block of settings, so both blocks get exercised.
  static constexpr int kOutput = 12;
  LanguageTable texts = LanguageTable::numbered();
  Project project = testing::new_project();

  void fresh_output() {
    for (int cv :
         {output_brightness_cv(kOutput), output_field_a_cv(kOutput), output_field_b_cv(kOutput)})
      project.cv.set(cv, 0);
    project.outputRemarks[kOutput] = "my lamp";
  }
  double brightness() const { return project.cv.value(output_brightness_cv(kOutput)); }
  double a() const { return project.cv.value(output_field_a_cv(kOutput)); }
  double b() const { return project.cv.value(output_field_b_cv(kOutput)); }
};

TEST_F(ApplyOutputType, FreshOutputGetsTheTypesDefaultsAndTips) {
  struct Case {
    int type;
    double brightness, a, b;
    const char *brightnessTip, *aTip, *bTip;
    bool remark;
  };
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, 0, "", "", "", false},
           {1, 0, 0, 0, "", "", "", true},
           {2, 0, 5, 0, "", "<109>", "", true},
           {4, 0, 20, 0, "", "<110>", "", true},
           {47, 0, 100, 100, "", "<722>", "<723>", false},
           {17, 5, 40, 50, "<350> <411>", "<350> <412> (0-100%)", "<350> <413> (0-100%)", false},
           {20, 5, 100, 50, "<350> <411>", "<350> <61> (0-100%)", "<350> <555> (0-100%)", false},
           {25, 5, 100, 0, "<65>", "<64> (0-100%)", "", false},
           {40, 50, 20, 90, "<419>", "<420> (0 - 100 %)", "<421> (0 - 100 %)", false},
           {46, 0, 40, 50, "", "<659>", "<660>", false},
           {55, 40, 100, 0, "<350> <411>", "<350> <555> (0-100%)", "", false}}) {
    fresh_output();
    OutputFields f = choose_output_type(project, texts, kOutput, c.type);
    EXPECT_EQ(project.cv.integer(output_type_cv(kOutput)), c.type);
    EXPECT_EQ(brightness(), c.brightness) << c.type;
    EXPECT_EQ(a(), c.a) << c.type;
    EXPECT_EQ(b(), c.b) << c.type;
    EXPECT_EQ(f.brightnessTip, c.brightnessTip) << c.type;
    EXPECT_EQ(f.fieldATip, c.aTip) << c.type;
    EXPECT_EQ(f.fieldBTip, c.bTip) << c.type;
    EXPECT_EQ(f.fieldAVisible, *c.aTip != '\0') << c.type;
    EXPECT_EQ(f.fieldBVisible, *c.bTip != '\0') << c.type;
    EXPECT_EQ(f.remarkVisible, c.remark) << c.type;
    EXPECT_EQ(project.outputRemarks[kOutput], c.remark ? "my lamp" : "") << c.type;
  }
}

TEST_F(ApplyOutputType, ChoosingAgainKeepsWhatTheUserTyped) {
  fresh_output();
  choose_output_type(project, texts, kOutput, 17);
  project.cv.set(output_brightness_cv(kOutput), 30);
  project.cv.set(output_field_a_cv(kOutput), 60);
  project.cv.set(output_field_b_cv(kOutput), 0);
  choose_output_type(project, texts, kOutput, 17);
  EXPECT_EQ(brightness(), 30);  // field A was not empty, so the brightness stays as well
  EXPECT_EQ(a(), 60);
  EXPECT_EQ(b(), 50);  // an emptied field gets its default back
}

TEST_F(ApplyOutputType, IndicatorFieldsOnlyInAmericanMode) {
  for (bool american : {false, true}) {
    fresh_output();
    project.cv.set_bit(5, 3, american);
    OutputFields f = choose_output_type(project, texts, kOutput, 52);
    EXPECT_EQ(a(), american ? 20 : 0);
    EXPECT_EQ(f.brightnessTip, american ? "<350> <555>" : "");
    EXPECT_EQ(f.fieldAVisible, american);
    EXPECT_FALSE(f.fieldBVisible);
  }
}

TEST_F(ApplyOutputType, UnknownTypeIsNotStoredAndUnknownOutputIsIgnored) {
  fresh_output();
  project.cv.set(output_type_cv(kOutput), 2);
  project.changed = false;
  OutputFields f = choose_output_type(project, texts, kOutput, 57);
  EXPECT_TRUE(project.changed);
  EXPECT_EQ(project.cv.integer(output_type_cv(kOutput)), 2);
  EXPECT_EQ(f.fieldATip, "<109>");
  EXPECT_EQ(a(), 5);
  Project before = project;
  for (int output : {-1, 16}) {
    EXPECT_FALSE(choose_output_type(project, texts, output, 2).remarkVisible);
    EXPECT_EQ(project.cv, before.cv);
  }
}

}  // namespace
}  // namespace sonarik
