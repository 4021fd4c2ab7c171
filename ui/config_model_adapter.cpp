#include "ui/config_model_adapter.h"

#include <cmath>

#include "core/cv_catalogue.h"
#include "core/project_state.h"
#include "core/text.h"
#include "image/output_types.h"
#include "image/picker_settings.h"

namespace sonarik {
namespace {

constexpr int kNormalLow = 1000, kNormalHigh = 2000, kExtendedLow = 700, kExtendedHigh = 2300;

int decimals_of(int cv) {
  if (cv == 212 || cv == 213) return 1;
  if (cv == 96) return 2;
  return 0;
}

std::string field_text(const CvSettings& cv, int n) {
  if (const int places = decimals_of(n)) return format_fixed(cv.value(n), places, ',');
  if (n == 126) return zero_pad(cv.integer(n), 4);
  return format_number(cv.value(n));
}

// The check box that widens a servo position slider to the extended travel.
std::pair<int, int> extended_travel_box(int cv) {
  if (const CvEntry* e = find_cv(cv); e && e->read == CvRead::Slider && e->extendedRangeCv)
    return {e->extendedRangeCv, e->extendedRangeBit};
  if (cv >= 660 && cv <= 669) return {471, 4};
  if (cv >= 670 && cv <= 679) return {471, 5};
  return {0, 0};
}

ShownState slider_state(const CvSettings& cv, int n) {
  ShownState s;
  s.value = cv.integer(n);
  const auto [boxCv, boxBit] = extended_travel_box(n);
  if (boxCv) {
    const bool extended = cv.bit(boxCv, boxBit);
    s.low = extended ? kExtendedLow : kNormalLow;
    s.high = extended ? kExtendedHigh : kNormalHigh;
  } else {
    s.low = 1;
    s.high = 20;
  }
  return s;
}

// The setting behind slider `index` of family `name`, found through the page table.
const PageControl* slider_of(const PageControl& label) {
  const std::string_view family = label.name == "lab_servo" ? "sli_servo" : "sli_ir_servo";
  for (const PageFrame& f : config_page_frames())
    for (const PageControl& c : f.controls)
      if (c.kind == ControlKind::Slider && c.name == family && c.index == label.index) return &c;
  return nullptr;
}

bool option_selected(const CvSettings& cv, const PageControl& c) {
  if (c.bit >= 0) return cv.bit(c.cv, c.bit) == (c.value == 1);
  if (c.value < 0) return cv.integer(c.cv) != 0;
  return cv.integer(c.cv) == c.value;
}

}  // namespace

int offered_channels(const Project& project) {
  const CvSettings& cv = project.cv;
  return cv.bit(476, 1) || cv.bit(476, 2) || cv.bit(477, 5) ? 16 : 6;
}

ShownState shown_state(const Project& project, const PageControl& c) {
  const CvSettings& cv = project.cv;
  ShownState s;
  switch (c.kind) {
    case ControlKind::NumberField:
      s.text = field_text(cv, c.cv);
      break;
    case ControlKind::CheckBox:
      s.value = c.bit >= 0 ? cv.bit(c.cv, c.bit) : cv.value(c.cv) != 0;
      break;
    case ControlKind::OptionButton:
      s.value = option_selected(cv, c);
      break;
    case ControlKind::List:
      s.value = cv.integer(c.cv);
      break;
    case ControlKind::Slider:
      s = slider_state(cv, c.cv);
      break;
    case ControlKind::SliderLabel:
      if (const PageControl* slider = slider_of(c)) {
        const int us = cv.integer(slider->cv);
        s.text = format_fixed(us / 1000.0, 3, ',') + " ms";
        s.warn = us < kNormalLow || us > kNormalHigh;
      }
      break;
    default:
      break;
  }
  return s;
}

bool edit_control(Project& project, Session& session, const PageControl& c,
                  const std::string& value) {
  CvSettings& cv = project.cv;
  switch (c.kind) {
    case ControlKind::NumberField:
      cv.set(c.cv, decimals_of(c.cv) ? parse_decimal(value) : number_rule(value));
      break;
    case ControlKind::CheckBox:
      if (c.bit >= 0)
        cv.set_bit(c.cv, c.bit, value == "1");
      else
        cv.set(c.cv, value == "1" ? std::max(1.0, cv.value(c.cv)) : 0);
      break;
    case ControlKind::OptionButton:
      if (c.bit >= 0)
        cv.set_bit(c.cv, c.bit, c.value == 1);
      else if (c.value >= 0)
        cv.set(c.cv, c.value);
      break;
    case ControlKind::List:
    case ControlKind::Slider:
      cv.set(c.cv, number_rule(value));
      break;
    default:
      return false;
  }
  mark_changed(project, session);
  return true;
}

std::string setting_tip(const PageControl& c) {
  int cv = c.cv;
  if (c.kind == ControlKind::FunctionPicker) cv = picker_function_cv(c.index).value_or(0);
  if (c.kind == ControlKind::OutputPicker) cv = output_type_cv(c.index);
  if (cv <= 0) return {};
  std::string tip = "CV " + std::to_string(cv);
  if ((c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton) && c.bit >= 0)
    tip += " bit " + std::to_string(c.bit);
  return tip;
}

}  // namespace sonarik
