#include "image/config_rules.h"

#include <cmath>

#include "core/project.h"
#include "core/project_state.h"
#include "core/session.h"
#include "core/text.h"
#include "image/config_controls.h"
#include "image/config_fields.h"
#include "image/function_catalogue.h"
#include "image/output_types.h"
#include "image/picker_settings.h"

namespace sonarik {
namespace {

constexpr int kInvalidValueTitle = 331;

int as_int(const ControlValue& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  return static_cast<int>(number_rule(std::get<std::string>(value)));
}

bool as_bool(const ControlValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) {
    const std::string t = to_upper_ascii(trim(*s));
    return t == "1" || t == "ON" || t == "TRUE" || t == "YES";
  }
  return as_int(value) != 0;
}

std::string as_text(const ControlValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  return std::to_string(as_int(value));
}

// One edit and everything its rules do.
class EditRun {
 public:
  EditRun(Project& project, Session& session) : project_(project), session_(session) {}

  EditResult run(const ControlId& id, const ControlValue& value) {
    std::optional<ControlSpec> spec = control_spec(id);
    if (!spec) return refused({});
    const CvSettings before = project_.cv;
    std::vector<ControlState> states;
    const std::vector<ControlId>& all = config_controls();
    states.reserve(all.size());
    for (const ControlId& control : all)
      states.push_back(derive_state(project_, session_, control));

    if (!write(id, *spec, value)) return result_;

    for (size_t i = 0; i < all.size(); ++i) {
      ControlState now = derive_state(project_, session_, all[i]);
      if (now != states[i]) result_.changes.push_back({all[i], std::move(now)});
    }
    if (!(project_.cv == before) && !project_.loading) mark_changed(project_, session_);
    return result_;
  }

 private:
  EditResult refused(std::string message) {
    result_.accepted = false;
    result_.title = session_.text(kInvalidValueTitle);
    result_.message = std::move(message);
    return result_;
  }

  // Writes the user's value; false when it is refused.
  bool write(const ControlId& id, const ControlSpec& spec, const ControlValue& value) {
    CvSettings& cv = project_.cv;
    switch (spec.kind) {
      case ControlKind::NumberField:
        return write_field(*id.index, as_text(value));
      case ControlKind::CheckBox:
        set_check(spec, as_bool(value));
        return true;
      case ControlKind::LightSwitchCell:
        cv.set_bit(spec.cv, spec.bit, as_bool(value));
        result_.refresh |= static_cast<unsigned>(Refresh::LightSwitchGrid);
        return true;
      case ControlKind::Option:
        if (as_bool(value)) select_option(spec);
        return true;
      case ControlKind::List: {
        const int row = as_int(value);
        const ControlState state = derive_state(project_, session_, id);
        if (row < 0 || row >= state.rowCount) return refuse_range(0, state.rowCount - 1), false;
        cv.set(spec.cv, row);
        return true;
      }
      case ControlKind::Slider: {
        const int position = as_int(value);
        const SliderRange range = slider_range(cv, spec);
        if (position < range.low || position > range.high)
          return refuse_range(range.low, range.high), false;
        cv.set(spec.cv, position);
        return true;
      }
      case ControlKind::FunctionPicker: {
        const int function = as_int(value);
        if (function < 0 || function >= kFunctionCount)
          return refuse_range(0, kFunctionCount - 1), false;
        set_picker_function(cv, *id.index, function);
        return true;
      }
      case ControlKind::OutputTypePicker: {
        const int type = as_int(value);
        if (type < 0 || type >= kOutputTypeCount)
          return refuse_range(0, kOutputTypeCount - 1), false;
        choose_output_type(project_, session_.texts, *id.index, type);
        result_.refresh |= static_cast<unsigned>(Refresh::OutputTypes);
        return true;
      }
      default:
        refused({});
        return false;
    }
  }

  void refuse_range(int low, int high) {
    refused(session_.text(328) + std::to_string(low) + " - " + std::to_string(high) +
            session_.text(330));
  }

  bool write_field(int field, const std::string& text) {
    const double number = field_number(field, text);
    if (std::optional<std::string> refusal = field_refusal(session_.texts, field, number)) {
      refused(*refusal);
      return false;
    }
    double value = number;
    if (field == 212 || field == 213) value = std::round(number * 10) / 10;
    if (field == 96) value = std::round(number * 100) / 100;
    if (field == 126) value = std::trunc(number);
    project_.cv.set(*field_cv(field), value);
    return true;
  }

  void set_check(const ControlSpec& spec, bool on) {
    CvSettings& cv = project_.cv;
    if (spec.bit >= 0) {
      cv.set_bit(spec.cv, spec.bit, on);
    } else if (!on) {
      cv.set(spec.cv, 0);
    } else if (cv.value(spec.cv) == 0) {
      cv.set(spec.cv, 1);
    }
  }

  void select_option(const ControlSpec& spec) {
    CvSettings& cv = project_.cv;
    if (spec.optionValue >= 0) {
      cv.set(spec.cv, spec.optionValue);
      return;
    }
    for (const CvBitState& write : spec.writes) cv.set_bit(write.cv, write.bit, write.on);
  }

  Project& project_;
  Session& session_;
  EditResult result_;
};

int list_row_count(const ControlId& id, const CvSettings&) {
  if (id.name == "cmb_akku") return 23;
  if (id.name == "cmb_fg_vw" || id.name == "cmb_fg_rw") return 5;
  if (id.name == "cmb_servo_direkt") return 19;
  if (id.name == "cmb_pwm") return 51;
  if (id.name == "cmb_gluehlampeneffekt") return 3;
  if (id.name == "cmb_lichtflackern") return 4;
  if (id.name == "cmb_lautstaerkereduzierung") return 7;
  if (id.name == "cmb_lichtschalter") return *id.index == 0 ? 7 : 5;
  if (id.name == "cmb_nautic_typ" || id.name == "cmb_nautic2_typ") return 14;
  if (id.name == "cmb_pad_typ") return 2;
  return 17;
}

}  // namespace

EditResult run_edit(Project& project, Session& session, const ControlId& id,
                    const ControlValue& value) {
  return EditRun(project, session).run(id, value);
}

ControlState derive_state(const Project& project, const Session&, const ControlId& id) {
  ControlState state;
  std::optional<ControlSpec> spec = control_spec(id);
  if (!spec) return state;
  const CvSettings& cv = project.cv;
  switch (spec->kind) {
    case ControlKind::NumberField:
      state.text = field_text(cv, *id.index);
      state.value = state.text;
      break;
    case ControlKind::CheckBox:
      state.value = spec->bit >= 0 ? cv.bit(spec->cv, spec->bit) : cv.value(spec->cv) != 0;
      break;
    case ControlKind::LightSwitchCell:
      state.value = cv.bit(spec->cv, spec->bit);
      break;
    case ControlKind::Option:
      state.value = spec->optionValue >= 0
                        ? cv.integer(spec->cv) == spec->optionValue
                        : cv.bit(spec->selected->cv, spec->selected->bit) == spec->selected->on;
      break;
    case ControlKind::List:
      state.value = cv.integer(spec->cv);
      state.rowCount = list_row_count(id, cv);
      break;
    case ControlKind::Slider: {
      state.value = cv.integer(spec->cv);
      const SliderRange range = slider_range(cv, *spec);
      state.minimum = range.low;
      state.maximum = range.high;
      break;
    }
    case ControlKind::FunctionPicker:
    case ControlKind::OutputTypePicker:
      state.value = cv.integer(spec->cv);
      break;
    default:
      break;
  }
  return state;
}

std::vector<ControlChange> refresh_all(Project& project, Session& session) {
  for (int output = 0; output < kOutputCount; ++output)
    apply_output_type(project, session.texts, output);
  std::vector<ControlChange> all;
  for (const ControlId& id : config_controls())
    all.push_back({id, derive_state(project, session, id)});
  return all;
}

}  // namespace sonarik
