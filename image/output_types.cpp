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

// What each kind of parameter fields shows as tool tips; a field without a tip is hidden.
struct FieldTips {
  NamePieces brightness, fieldA, fieldB;
};

constexpr NamePiece kLightText = text(350);
constexpr NamePiece kPercent = literal(" (0-100%)");
constexpr NamePiece kSpacedPercent = literal(" (0 - 100 %)");

// In the order of OutputFieldSet.
constexpr FieldTips kFieldTips[kOutputFieldSetCount] = {
    {{}, {text(109)}, {}},           // Flashing
    {{}, {text(112)}, {}},           // Pulse
    {{}, {text(110)}, {}},           // Flickering
    {{}, {text(722)}, {text(723)}},  // DaytimeLight
    {{kLightText, kBlank, text(555)}, {kLightText, kBlank, text(411), kPercent}, {}},  // Indicator
    {{kLightText, kBlank, text(411)},
     {kLightText, kBlank, text(412), kPercent},
     {kLightText, kBlank, text(413), kPercent}},  // CombinedFront
    {{kLightText, kBlank, text(411)},
     {kLightText, kBlank, text(61), kPercent},
     {kLightText, kBlank, text(415), kPercent}},  // CombinedRear
    {{kLightText, kBlank, text(411)},
     {kLightText, kBlank, text(61), kPercent},
     {kLightText, kBlank, text(555), kPercent}},                              // AmericanRear
    {{text(65)}, {text(64), kPercent}, {}},                                   // StandDrive
    {{}, {text(111)}, {}},                                                    // FromSpeed
    {{text(419)}, {text(420), kSpacedPercent}, {text(421), kSpacedPercent}},  // SmokeGenerator
    {{}, {text(659)}, {text(660)}},                                           // Temperature
    {{kLightText, kBlank, text(411)}, {kLightText, kBlank, text(555), kPercent}, {}},  // SideMarker
};

bool is_output(int output) {
  return output >= 0 && output < kOutputCount;
}

const FieldTips* field_tips(const CvSettings& cv, int output) {
  const std::optional<OutputFieldSet> set = output_field_set(cv, output);
  return set ? &kFieldTips[static_cast<int>(*set)] : nullptr;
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

int output_type_of(const Project& project, int output) {
  return is_output(output) ? project.cv.integer(output_type_cv(output)) : 0;
}

OutputParts output_parts(const CvSettings& cv, int output) {
  OutputParts parts;
  if (const FieldTips* tips = field_tips(cv, output)) {
    parts.fieldA = tips->fieldA[0].kind != PieceKind::None;
    parts.fieldB = tips->fieldB[0].kind != PieceKind::None;
  }
  parts.remark = output_has_remark(cv, output);
  return parts;
}

OutputFields output_fields(const CvSettings& cv, const LanguageTable& texts, int output) {
  OutputFields fields;
  if (const FieldTips* tips = field_tips(cv, output)) {
    fields.brightnessTip = compose_name(tips->brightness, 0, texts, nullptr);
    fields.fieldATip = compose_name(tips->fieldA, 0, texts, nullptr);
    fields.fieldBTip = compose_name(tips->fieldB, 0, texts, nullptr);
  }
  const OutputParts parts = output_parts(cv, output);
  fields.fieldAVisible = parts.fieldA;
  fields.fieldBVisible = parts.fieldB;
  fields.remarkVisible = parts.remark;
  return fields;
}

OutputFields apply_output_type(Project& project, const LanguageTable& texts, int output) {
  apply_output_type_values(project, output);
  return output_fields(project.cv, texts, output);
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
