// The control table against the catalogue: every control edits a setting the project has, a
// box's bit is one the file keeps, and every setting has a control unless the rules own it.
#include "image/config_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/cv_blocks.h"
#include "core/cv_catalogue.h"
#include "core/cv_settings.h"
#include "core/language_table.h"

namespace sonarik {
namespace {

TEST(ConfigControls, EveryControlEditsACatalogueSettingWithinItsBits) {
  std::set<std::string> names;
  for (const ControlId& id : config_controls()) {
    EXPECT_TRUE(names.insert(id.text()).second) << "twice: " << id.text();
    const ControlSpec& controlSpec = *control_spec(id);
    std::vector<CvBitState> bits = controlSpec.writes;
    if (controlSpec.kind == ControlKind::CheckBox && controlSpec.bit >= 0)
      bits.push_back({controlSpec.cv, controlSpec.bit});
    if (controlSpec.cv != 0) {
      EXPECT_NE(find_cv(controlSpec.cv), nullptr) << id.text();
    }
    // A slider's travel is its setting's in the catalogue.
    if (controlSpec.kind == ControlKind::Slider) {
      EXPECT_EQ(find_cv(controlSpec.cv)->editor, CvEditor::Slider) << id.text();
    }
    for (const CvBitState& b : bits) {
      const CvEntry* entry = find_cv(b.cv);
      ASSERT_NE(entry, nullptr) << id.text();
      if (entry->format == CvFormat::Bits) {
        EXPECT_TRUE((entry->mask >> b.bit) & 1) << id.text() << " bit " << b.bit;
      }
    }
  }
}

// The controls of a setting are the ones its editor kind names: its whole-value control, or
// boxes, options or grid cells for its bits. Options may stand for bits of a box group or for
// values of a list, and a box may say whether a number field holds anything but 0.
TEST(ConfigControls, EverySettingHasTheControlsOfItsEditorKind) {
  std::map<int, std::set<ControlKind>> kinds;
  for (const ControlId& id : config_controls()) {
    const ControlSpec& controlSpec = *control_spec(id);
    if (controlSpec.cv != 0) kinds[controlSpec.cv].insert(controlSpec.kind);
    for (const CvBitState& b : controlSpec.writes) kinds[b.cv].insert(controlSpec.kind);
  }
  // Editors of bits: the kind every such setting has, and the kinds it may have.
  const std::map<CvEditor, std::pair<ControlKind, std::set<ControlKind>>> bitViews = {
      {CvEditor::CheckBoxGroup,
       {ControlKind::CheckBox, {ControlKind::CheckBox, ControlKind::Option}}},
      {CvEditor::NamedBoxes, {ControlKind::CheckBox, {ControlKind::CheckBox}}},
      {CvEditor::OptionGroup, {ControlKind::Option, {ControlKind::Option}}},
      {CvEditor::LightSwitchRow, {ControlKind::LightSwitchCell, {ControlKind::LightSwitchCell}}}};
  for (const CvEntry& entry : cv_catalogue()) {
    const std::set<ControlKind>& found = kinds[entry.cv];
    const std::optional<ControlKind> whole = whole_value_control(entry.editor);
    if (entry.editor == CvEditor::None) {
      EXPECT_TRUE(found.empty()) << "CV" << entry.cv;
      continue;
    }
    if (!whole) {
      const auto& [main, allowed] = bitViews.at(entry.editor);
      EXPECT_TRUE(found.count(main)) << "CV" << entry.cv;
      for (ControlKind kind : found) EXPECT_TRUE(allowed.count(kind)) << "CV" << entry.cv;
      continue;
    }
    EXPECT_TRUE(found.count(*whole)) << "CV" << entry.cv;
    EXPECT_EQ(control_kind(*control_for_cv(entry.cv)), whole) << "CV" << entry.cv;
    for (ControlKind kind : found) {
      const bool secondView =
          (kind == ControlKind::CheckBox && *whole == ControlKind::NumberField) ||
          (kind == ControlKind::Option && *whole == ControlKind::List);
      EXPECT_TRUE(kind == *whole || secondView) << "CV" << entry.cv;
    }
  }
}

// A range the catalogue gives a setting belongs to a number field of the page, and the refusal
// shows it in the field's own decimals and signs.
TEST(ConfigControls, FieldRangesComeFromTheCatalogue) {
  for (const CvEntry& entry : cv_catalogue()) {
    const bool numberField = entry.editor == CvEditor::NumberField;
    EXPECT_TRUE(numberField || !entry.fieldRange) << "CV" << entry.cv;
    if (field_cv(entry.cv) != entry.cv) continue;  // txt_cv(1047) is CV47's second field
    EXPECT_EQ(control_kind(ControlId("txt_cv", entry.cv)) == ControlKind::NumberField, numberField)
        << "CV" << entry.cv;
  }
  EXPECT_EQ(field_range(1047)->low, -50);
  EXPECT_FALSE(field_range(126));
  const std::pair<int, const char*> shown[] = {{213, "4,5 - 18,0"}, {96, "1,00 - 2,00"},
                                               {47, "-50 - +50"},   {590, "5 - 100"},
                                               {108, "1 - 999"},    {1110, "-100 - +100"}};
  for (auto [cv, text] : shown) EXPECT_EQ(field_range_text(*find_cv(cv)), text) << cv;
}

TEST(ConfigControls, ToolTipsAndNamesSayTheSettingAsOwnersDo) {
  LanguageTable texts;
  texts.set(1003, "CV");
  texts.set(1004, "bit");
  struct Case {
    const char* control;
    const char* tip;
    const char* name;
  };
  for (const Case& c :
       {Case{"txt_cv(213)", "CV 213", "CV213"}, Case{"txt_cv(1047)", "CV 47", "CV47"},
        Case{"chk_cv005(4)", "CV 5 bit 4", "CV5.4"}, Case{"chk_servoweg(1)", "CV 6 bit 5", "CV6.5"},
        Case{"opt_cv_473(6)", "CV 473 bit 6", "CV473.6"},
        Case{"opt_servo2(0)", "CV 6 bit 3", "CV6.3"},
        Case{"cmb_servo_direkt(3)", "CV 323", "CV323"},
        Case{"uctr_funktion(54)", "CV 270", "CV270"}, Case{"tab_ls(16)", "CV 730 bit 1", "CV730.1"},
        Case{"Label1(216)", "", ""}}) {
    const ControlId id = *ControlId::parse(c.control);
    EXPECT_EQ(control_setting_tip(texts, id), c.tip) << c.control;
    EXPECT_EQ(control_setting_name(id), c.name) << c.control;
  }
}

TEST(ConfigControls, CaptionsComposeTheirTexts) {
  const LanguageTable texts = LanguageTable::numbered();
  struct Case {
    const char* control;
    const char* caption;
  };
  for (const Case& c : {Case{"chk_cv005(4)", "<72>"}, Case{"chk_cv478(1)", "<655>"},
                        Case{"opt_cv_474(5)", "<35> <647>"}, Case{"chk_anker_auto", "<504>"},
                        Case{"chk_nautic2_memory(23)", "<448>"}, Case{"txt_cv(213)", ""}})
    EXPECT_EQ(control_caption(texts, *ControlId::parse(c.control)), c.caption) << c.control;
  LanguageTable english;
  english.set(635, "Smoke generator always on while driving sound 1 is on");
  EXPECT_EQ(control_caption(english, ControlId{"chk_cv472", 4}),
            "Smoke generator always on while driving sound is on");
  EXPECT_EQ(control_caption(english, ControlId{"chk_cv476", 4}),
            "Smoke generator always on while driving sound 2 is on");
}

TEST(ConfigControls, ChannelListsGrowWithTheSerialBus) {
  const LanguageTable texts = LanguageTable::numbered();
  CvSettings cv;
  const ControlId servo{"cmb_servo_direkt", 2}, volume{"cmb_prop_volume"};
  EXPECT_EQ(list_rows(texts, cv, servo),
            (std::vector<std::string>{"-", "<111>", "<15>", "Prop #1", "Prop #2", "Prop #3",
                                      "Prop #4", "Prop #5", "Prop #6"}));
  cv.set_bit(477, 5, true);  // i-BUS
  EXPECT_EQ(list_rows(texts, cv, servo).back(), "Prop #16");
  EXPECT_EQ(list_rows(texts, cv, volume).size(), 17u);
  EXPECT_EQ(list_rows(texts, cv, ControlId{"cmb_zrb_motor", 0}).size(), 7u);
  EXPECT_EQ(list_rows(texts, cv, ControlId{"cmb_lichtschalter", 1}).back(), "-4");
  EXPECT_EQ(list_rows(texts, cv, ControlId{"cmb_nautic_typ"}).back(), "<39>");
  EXPECT_EQ(list_rows(texts, cv, ControlId{"cmb_lautstaerkereduzierung"}),
            (std::vector<std::string>{"<78>", "20%", "35%", "50%", "60%", "70%", "80%"}));
  EXPECT_EQ(list_rows(texts, cv, ControlId{"cmb_fg_rw"}),
            (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  // The command line shows the same rows as the window: every list of the page has its rows
  // from the model.
  for (const ControlId& id : config_controls())
    if (control_kind(id) == ControlKind::List) {
      EXPECT_FALSE(list_rows(texts, cv, id).empty()) << id.text();
    }
}

TEST(CvBlocks, PickerRunsAndChannelBlocksMatchTheCatalogue) {
  for (const PickerRun& run : picker_runs())
    for (int cv = run.firstCv; cv <= run.last_cv(); ++cv) {
      ASSERT_NE(find_cv(cv), nullptr) << cv;
      EXPECT_EQ(find_cv(cv)->read, CvRead::FunctionNumber) << cv;
    }
  for (int channel = kFirstPropChannel; channel <= kLastPropChannel; ++channel)
    for (int j = 0; j < kThresholdsPerChannel; ++j)
      EXPECT_EQ(find_cv(channel_threshold_cv(channel) + j)->read, CvRead::ChannelTiming) << channel;
  EXPECT_EQ(channel_function_cv(5), 512);
  EXPECT_EQ(channel_first_picker(16), 252);
  EXPECT_EQ(channel_threshold_cv(17), 0);
}

}  // namespace
}  // namespace sonarik
