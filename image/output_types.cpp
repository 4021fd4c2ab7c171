#include "image/output_types.h"

#include <utility>

#include "core/language_table.h"
#include "core/project.h"
#include "image/catalogue_name.h"

namespace sonarik {
namespace {

using G = OutputTypeGroup;

struct OutputTypeRow {
  int first, last;
  OutputTypeGroup group;
  NamePieces name;
};

constexpr OutputTypeRow kOutputTypes[] = {
    {0, 0, G::Other, {literal("-")}},
    {1, 4, G::Universal, {text_run(55)}},
    {5, 5, G::Vehicles, {text(202)}},
    {6, 10, G::Vehicles, {text_run(411)}},
    {11, 11, G::Vehicles, {text(61)}},
    {12, 12, G::Vehicles, {text(60)}},
    {13, 14, G::Vehicles, {text_run(62)}},
    {15, 16, G::Vehicles, {text_run(203)}},
    {17, 18, G::Vehicles, {text_run(416)}},
    {19, 20, G::Vehicles, {text_run(550)}},
    {21, 22, G::Other, {text_run(552)}},
    {23, 24, G::Other, {text_run(64)}},
    {25, 25, G::Other, {text(568)}},
    {26, 27, G::Other, {text_run(66)}},
    {28, 39, G::Ships, {text_run(477)}},
    {40, 41, G::Other, {text(418), kBlank, text_run(636)}},
    {42, 42, G::Other, {text(619), text(611)}},
    {43, 44, G::Other, {text(619), text_run(613)}},
    {45, 45, G::Other, {text(619), text(612)}},
    {46, 46, G::Other, {text(658)}},
    {47, 48, G::Vehicles, {text(202), kBlank, text_run(386)}},
    {49, 51, G::Vehicles, {text(746), kBlank, text(386), literal(" #"), counter(1)}},
    {52, 54, G::Vehicles, {text(746), kBlank, text(387), literal(" #"), counter(1)}},
    {55, 56, G::Vehicles, {text(747), kBlank, text_run(386)}},
};

constexpr int kGroupCaptionTexts[kOutputTypeGroupCount] = {741, 742, 743, 744};

const OutputTypeRow* find_type(int type) {
  for (const OutputTypeRow& row : kOutputTypes)
    if (type >= row.first && type <= row.last) return &row;
  return nullptr;
}

// What a type shows in its parameter fields and which defaults fill them while they are empty.
struct FieldRule {
  NamePieces brightnessTip, fieldATip, fieldBTip;
  int brightnessRow = -1;  // the brightness list position a fresh output of this type gets
  double defaultA = 0, defaultB = 0;
  bool americanIndicatorsOnly = false;  // the fields exist only in American indicator mode
};

constexpr NamePiece kLightText = text(350);
constexpr NamePiece kPercent = literal(" (0-100%)");
constexpr NamePiece kSpacedPercent = literal(" (0 - 100 %)");

constexpr FieldRule kFlashing{{}, {text(109)}, {}, -1, 5};
constexpr FieldRule kPulse{{}, {text(112)}, {}, -1, 3};
constexpr FieldRule kFlickering{{}, {text(110)}, {}, -1, 20};
constexpr FieldRule kDaytimeLight{{}, {text(722)}, {text(723)}, -1, 100, 100};
constexpr FieldRule kIndicator{{kLightText, kBlank, text(555)},
                               {kLightText, kBlank, text(411), kPercent},
                               {},
                               -1,
                               20,
                               0,
                               true};
constexpr FieldRule kCombinedFront{{kLightText, kBlank, text(411)},
                                   {kLightText, kBlank, text(412), kPercent},
                                   {kLightText, kBlank, text(413), kPercent},
                                   5,
                                   40,
                                   50};
constexpr FieldRule kCombinedRear{{kLightText, kBlank, text(411)},
                                  {kLightText, kBlank, text(61), kPercent},
                                  {kLightText, kBlank, text(415), kPercent},
                                  5,
                                  40,
                                  50};
constexpr FieldRule kAmericanRear{{kLightText, kBlank, text(411)},
                                  {kLightText, kBlank, text(61), kPercent},
                                  {kLightText, kBlank, text(555), kPercent},
                                  5,
                                  100,
                                  50};
constexpr FieldRule kStandDrive{{text(65)}, {text(64), kPercent}, {}, 5, 100};
constexpr FieldRule kFromSpeed{{}, {text(111)}, {}, -1, 50};
constexpr FieldRule kSmokeGenerator{
    {text(419)}, {text(420), kSpacedPercent}, {text(421), kSpacedPercent}, 50, 20, 90};
constexpr FieldRule kTemperature{{}, {text(659)}, {text(660)}, -1, 40, 50};
constexpr FieldRule kSideMarker{
    {kLightText, kBlank, text(411)}, {kLightText, kBlank, text(555), kPercent}, {}, 40, 100};

struct FieldRuleRow {
  int first, last;
  const FieldRule* rule;
};

// Types without a row have no parameter fields.
constexpr FieldRuleRow kFieldRules[] = {
    {2, 2, &kFlashing},         {3, 3, &kPulse},           {4, 4, &kFlickering},
    {5, 5, &kDaytimeLight},     {47, 48, &kDaytimeLight},  {13, 14, &kIndicator},
    {49, 54, &kIndicator},      {17, 17, &kCombinedFront}, {18, 18, &kCombinedRear},
    {19, 20, &kAmericanRear},   {25, 25, &kStandDrive},    {27, 27, &kFromSpeed},
    {40, 41, &kSmokeGenerator}, {46, 46, &kTemperature},   {55, 56, &kSideMarker},
};

const FieldRule* find_field_rule(int type) {
  for (const FieldRuleRow& row : kFieldRules)
    if (type >= row.first && type <= row.last) return row.rule;
  return nullptr;
}

// Outputs 13..16 came later; their settings sit in a second block of CVs.
constexpr int kOutputsInFirstBlock = 12;
int output_cv(int output, int firstBlock, int secondBlock) {
  return output < kOutputsInFirstBlock ? firstBlock + output
                                       : secondBlock + output - kOutputsInFirstBlock;
}

bool is_output(int output) {
  return output >= 0 && output < kOutputCount;
}

constexpr int kAmericanIndicatorCv = 5, kAmericanIndicatorBit = 3;
constexpr int kFirstTypeWithRemark = 1, kLastTypeWithRemark = 4;

// Indicators have parameter fields only in American indicator mode.
bool rule_applies(const FieldRule& rule, const CvSettings& cv) {
  return !rule.americanIndicatorsOnly || cv.bit(kAmericanIndicatorCv, kAmericanIndicatorBit);
}

void fill_if_empty(CvSettings& cv, int number, double value) {
  if (value != 0 && cv.value(number) == 0) cv.set(number, value);
}

}  // namespace

std::string ausgang_2_cmb(const LanguageTable& texts, int type) {
  const OutputTypeRow* row = find_type(type);
  return row == nullptr ? std::string()
                        : compose_name(row->name, type - row->first, texts, nullptr);
}

std::string output_type_option_caption(const LanguageTable& texts, int type) {
  return type == 0 ? texts.text(745) : ausgang_2_cmb(texts, type);
}

OutputTypeGroup output_type_group(int type) {
  const OutputTypeRow* row = find_type(type);
  return row == nullptr ? OutputTypeGroup::Hidden : row->group;
}

int output_type_group_caption_text(OutputTypeGroup group) {
  int index = static_cast<int>(group);
  return index < kOutputTypeGroupCount ? kGroupCaptionTexts[index] : 0;
}

int output_type_cv(int output) {
  return output_cv(output, 150, 620);
}
int output_brightness_cv(int output) {
  return output_cv(output, 162, 630);
}
int output_field_a_cv(int output) {
  return output_cv(output, 174, 640);
}
int output_field_b_cv(int output) {
  return output_cv(output, 186, 650);
}

int output_type_of(const Project& project, int output) {
  return is_output(output) ? project.cv.integer(output_type_cv(output)) : 0;
}

OutputParts output_parts(const CvSettings& cv, int output) {
  OutputParts parts;
  if (!is_output(output)) return parts;
  const int type = cv.integer(output_type_cv(output));
  const FieldRule* rule = find_field_rule(type);
  if (rule != nullptr && rule_applies(*rule, cv)) {
    parts.fieldA = rule->fieldATip[0].kind != PieceKind::None;
    parts.fieldB = rule->fieldBTip[0].kind != PieceKind::None;
  }
  parts.remark = type >= kFirstTypeWithRemark && type <= kLastTypeWithRemark;
  return parts;
}

OutputFields output_fields(const CvSettings& cv, const LanguageTable& texts, int output) {
  OutputFields fields;
  if (!is_output(output)) return fields;
  const FieldRule* rule = find_field_rule(cv.integer(output_type_cv(output)));
  if (rule != nullptr && rule_applies(*rule, cv)) {
    fields.brightnessTip = compose_name(rule->brightnessTip, 0, texts, nullptr);
    fields.fieldATip = compose_name(rule->fieldATip, 0, texts, nullptr);
    fields.fieldBTip = compose_name(rule->fieldBTip, 0, texts, nullptr);
  }
  const OutputParts parts = output_parts(cv, output);
  fields.fieldAVisible = parts.fieldA;
  fields.fieldBVisible = parts.fieldB;
  fields.remarkVisible = parts.remark;
  return fields;
}

OutputFields apply_output_type(Project& project, const LanguageTable& texts, int output) {
  if (!is_output(output)) return {};
  CvSettings& cv = project.cv;
  const FieldRule* rule = find_field_rule(output_type_of(project, output));
  if (rule != nullptr && rule_applies(*rule, cv)) {
    // The brightness default belongs to a fresh output: one whose field A is still empty.
    if (rule->brightnessRow >= 0 && cv.value(output_field_a_cv(output)) == 0)
      cv.set(output_brightness_cv(output), rule->brightnessRow);
    fill_if_empty(cv, output_field_a_cv(output), rule->defaultA);
    fill_if_empty(cv, output_field_b_cv(output), rule->defaultB);
  }
  OutputFields fields = output_fields(cv, texts, output);
  if (!fields.remarkVisible) project.outputRemarks[output].clear();
  return fields;
}

std::optional<OutputSetting> output_setting_of(int cv) {
  // Two runs of CVs per parameter; this runs for every field of the page, so no loop over
  // all outputs.
  const std::pair<int (*)(int), OutputSetting::Part> kinds[] = {
      {output_brightness_cv, OutputSetting::Brightness},
      {output_field_a_cv, OutputSetting::FieldA},
      {output_field_b_cv, OutputSetting::FieldB}};
  for (const auto& [cv_of, part] : kinds)
    for (const auto& [first, last] : {std::pair{0, kOutputsInFirstBlock - 1},
                                      std::pair{kOutputsInFirstBlock, kOutputCount - 1}})
      if (cv >= cv_of(first) && cv <= cv_of(last))
        return OutputSetting{first + cv - cv_of(first), part};
  return std::nullopt;
}

OutputFields choose_output_type(Project& project, const LanguageTable& texts, int output,
                                int type) {
  if (!is_output(output)) return {};
  // The chooser offers only catalogue types; anything else counts as a cancelled choice.
  if (find_type(type) != nullptr) project.cv.set(output_type_cv(output), type);
  OutputFields fields = apply_output_type(project, texts, output);
  project.changed = true;
  return fields;
}

}  // namespace sonarik
