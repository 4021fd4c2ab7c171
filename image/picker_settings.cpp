#include "image/picker_settings.h"

#include "core/cv_settings.h"
#include "core/language_table.h"
#include "image/chooser_rules.h"

namespace sonarik {
namespace {

// Runs of consecutive pickers whose functions lie in consecutive settings.
struct PickerRun {
  int firstPicker, lastPicker, firstCv;
};
constexpr PickerRun kPickerRuns[] = {
    {6, 29, 50},       // multiswitch 1 positions
    {30, 53, 360},     // multiswitch 2 positions
    {54, 83, 270},     // EKMFA rows (A then D)
    {84, 119, 220},    // proportional channels 2..4
    {120, 191, 512},   // proportional channels 5..10
    {192, 263, 806},   // proportional channels 11..16
    {264, 275, 710},   // multi-functions
    {277, 324, 903},   // control pad 1
    {325, 388, 1024},  // digital switch
    {389, 436, 960},   // control pad 2
    {437, 437, 125},   // start-up function
};

constexpr int kEkmfaRowsPerPosition = 15;

}  // namespace

std::optional<int> picker_function_cv(int picker) {
  for (const PickerRun& run : kPickerRuns)
    if (picker >= run.firstPicker && picker <= run.lastPicker)
      return run.firstCv + picker - run.firstPicker;
  return std::nullopt;
}

int picker_function(const CvSettings& cv, int picker) {
  std::optional<int> setting = picker_function_cv(picker);
  return setting ? cv.integer(*setting) : 0;
}

bool set_picker_function(CvSettings& cv, int picker, int function) {
  std::optional<int> setting = picker_function_cv(picker);
  if (!setting || cv.integer(*setting) == function) return false;
  cv.set(*setting, function);
  apply_memory_rule(cv, picker, function);
  return true;
}

std::string multiswitch_position_label(const LanguageTable& texts, int position) {
  const int which = position % 2 == 0 ? 123 : 124;
  return texts.text(122) + " " + std::to_string(position / 2 + 1) + " " + texts.text(which) + ":";
}

std::string ekmfa_row_label(const LanguageTable& texts, int row) {
  if (row < kEkmfaRowsPerPosition) return std::to_string(row + 1) + texts.text(360) + "A:";
  return std::to_string(row - kEkmfaRowsPerPosition + 1) + texts.text(360) + "D:";
}

}  // namespace sonarik
