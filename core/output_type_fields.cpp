#include "core/output_type_fields.h"

#include "core/project.h"

namespace sonarik {
namespace {

using F = OutputFieldSet;

struct FieldRange {
  int first, last;
  OutputFieldSet set;
};

// Types without a row have no parameter fields.
constexpr FieldRange kFieldRanges[] = {
    {2, 2, F::Flashing},         {3, 3, F::Pulse},           {4, 4, F::Flickering},
    {5, 5, F::DaytimeLight},     {47, 48, F::DaytimeLight},  {13, 14, F::Indicator},
    {49, 54, F::Indicator},      {17, 17, F::CombinedFront}, {18, 18, F::CombinedRear},
    {19, 20, F::AmericanRear},   {25, 25, F::StandDrive},    {27, 27, F::FromSpeed},
    {40, 41, F::SmokeGenerator}, {46, 46, F::Temperature},   {55, 56, F::SideMarker},
};

// The values a fresh output of the kind gets.
struct FieldDefaults {
  int brightnessRow = -1;  // the brightness list position; -1: none
  double a = 0, b = 0;
};

constexpr FieldDefaults kDefaults[kOutputFieldSetCount] = {
    {-1, 5, 0},      // Flashing
    {-1, 3, 0},      // Pulse
    {-1, 20, 0},     // Flickering
    {-1, 100, 100},  // DaytimeLight
    {-1, 20, 0},     // Indicator
    {5, 40, 50},     // CombinedFront
    {5, 40, 50},     // CombinedRear
    {5, 100, 50},    // AmericanRear
    {5, 100, 0},     // StandDrive
    {-1, 50, 0},     // FromSpeed
    {50, 20, 90},    // SmokeGenerator
    {-1, 40, 50},    // Temperature
    {40, 100, 0},    // SideMarker
};

int output_cv(int output, int firstBlock, int secondBlock) {
  return output < kOutputsInFirstBlock ? firstBlock + output
                                       : secondBlock + output - kOutputsInFirstBlock;
}

bool is_output(int output) {
  return output >= 0 && output < kOutputCount;
}

constexpr int kAmericanIndicatorCv = 5, kAmericanIndicatorBit = 3;
constexpr int kFirstTypeWithRemark = 1, kLastTypeWithRemark = 4;

void fill_if_empty(CvSettings& cv, int number, double value) {
  if (value != 0 && cv.value(number) == 0) cv.set(number, value);
}

}  // namespace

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

std::optional<OutputFieldSet> output_field_set(const CvSettings& cv, int output) {
  if (!is_output(output)) return std::nullopt;
  const int type = cv.integer(output_type_cv(output));
  for (const FieldRange& range : kFieldRanges)
    if (type >= range.first && type <= range.last) {
      // Indicators have parameter fields only in American indicator mode.
      if (range.set == F::Indicator && !cv.bit(kAmericanIndicatorCv, kAmericanIndicatorBit))
        return std::nullopt;
      return range.set;
    }
  return std::nullopt;
}

bool output_has_remark(const CvSettings& cv, int output) {
  if (!is_output(output)) return false;
  const int type = cv.integer(output_type_cv(output));
  return type >= kFirstTypeWithRemark && type <= kLastTypeWithRemark;
}

void apply_output_type_values(Project& project, int output) {
  if (!is_output(output)) return;
  CvSettings& cv = project.cv;
  if (const std::optional<OutputFieldSet> set = output_field_set(cv, output)) {
    const FieldDefaults& d = kDefaults[static_cast<int>(*set)];
    // The brightness default belongs to a fresh output: one whose field A is still empty.
    if (d.brightnessRow >= 0 && cv.value(output_field_a_cv(output)) == 0)
      cv.set(output_brightness_cv(output), d.brightnessRow);
    fill_if_empty(cv, output_field_a_cv(output), d.a);
    fill_if_empty(cv, output_field_b_cv(output), d.b);
  }
  if (!output_has_remark(cv, output)) project.outputRemarks[static_cast<size_t>(output)].clear();
}

void apply_output_types(Project& project) {
  for (int output = 0; output < kOutputCount; ++output) apply_output_type_values(project, output);
}

}  // namespace sonarik
