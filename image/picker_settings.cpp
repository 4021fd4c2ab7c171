#include "image/picker_settings.h"

#include "core/cv_blocks.h"
#include "core/cv_settings.h"
#include "core/language_table.h"
#include "image/chooser_rules.h"

namespace sonarik {
namespace {

constexpr int kEkmfaRowsPerPosition = 15;

}  // namespace

std::optional<int> picker_function_cv(int picker) {
  for (const PickerRun& run : picker_runs())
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
