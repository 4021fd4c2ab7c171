#include "image/config_rules.h"

#include <array>
#include <cmath>

#include "core/project.h"
#include "core/project_commands.h"
#include "core/project_state.h"
#include "core/session.h"
#include "core/text.h"
#include "image/chooser_rules.h"
#include "image/config_controls.h"
#include "image/config_fields.h"
#include "image/config_page_rules.h"
#include "image/diagram_rules.h"
#include "image/function_catalogue.h"
#include "image/output_types.h"
#include "image/picker_settings.h"

namespace sonarik {
namespace {

constexpr int kInvalidValueTitle = 331;
constexpr int kUnknownControlText = 1000, kUnreadableValueText = 1001;
constexpr int kRecordingHintTexts[] = {406, 407, 408};

// A typed value a control of this kind can take: a number for lists, sliders and pickers, a
// yes or no for boxes and options. Number fields judge their text themselves; a remark is any
// text.
bool readable(ControlKind kind, const ControlValue& value) {
  const std::string* s = std::get_if<std::string>(&value);
  if (s == nullptr || kind == ControlKind::NumberField || kind == ControlKind::Remark) return true;
  if (kind == ControlKind::CheckBox || kind == ControlKind::Option ||
      kind == ControlKind::LightSwitchCell) {
    const std::string t = to_upper_ascii(trim(*s));
    for (const char* word : {"1", "0", "ON", "OFF", "TRUE", "FALSE", "YES", "NO"})
      if (t == word) return true;
    return false;
  }
  return is_number(*s);
}

std::string as_text(const ControlValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  return std::to_string(control_number(value));
}

ControlId id_of(const char* name, int index) {
  return ControlId{name, index};
}

// One edit and everything its rules do. The rules are the page's event handlers: a control the
// rules set runs its own rules when its value changes, as a click on it would.
class EditRun {
 public:
  EditRun(Project& project, Session& session) : project_(project), session_(session) {}

  EditResult run(const ControlId& id, const ControlValue& value) {
    const ControlSpec* controlSpec = control_spec(id);
    if (!controlSpec) return refused(session_.text(kUnknownControlText) + id.text());
    if (!readable(controlSpec->kind, value))
      return refused(session_.text(kUnreadableValueText) + as_text(value));
    const CvSettings before = project_.cv;
    const std::array<std::string, kOutputCount> remarksBefore = project_.outputRemarks;
    const std::vector<ControlId>& all = config_controls();
    std::vector<ControlState> states;
    states.reserve(all.size());
    for (const ControlId& control : all)
      states.push_back(derive_state(project_, session_, control));

    if (!write_user_value(id, *controlSpec, value)) return result_;
    // A field left with the value it had changed nothing; its change rules do not run.
    if (controlSpec->kind != ControlKind::NumberField || !(project_.cv == before))
      rules(id, *controlSpec, true);

    for (size_t i = 0; i < all.size(); ++i) {
      ControlState now = derive_state(project_, session_, all[i]);
      if (now == states[i]) continue;
      const bool valueChanged = now.value != states[i].value || now.text != states[i].text;
      result_.changes.push_back({all[i], std::move(now), valueChanged});
    }
    const bool edited = !(project_.cv == before) || project_.outputRemarks != remarksBefore;
    if (edited && !project_.loading && !markedByCommand_) mark_changed(project_, session_);
    return result_;
  }

 private:
  CvSettings& cv() { return project_.cv; }

  EditResult refused(std::string message) {
    result_.accepted = false;
    result_.title = session_.text(kInvalidValueTitle);
    result_.message = std::move(message);
    return result_;
  }

  void refuse_range(int low, int high) {
    refused(session_.text(328) + std::to_string(low) + " - " + std::to_string(high) +
            session_.text(330));
  }

  void refresh(Refresh what) { result_.refresh |= static_cast<unsigned>(what); }

  // The user's value, checked as the control checks it; false when it is refused.
  bool write_user_value(const ControlId& id, const ControlSpec& controlSpec,
                        const ControlValue& value) {
    switch (controlSpec.kind) {
      case ControlKind::NumberField:
        return write_field(*id.index, as_text(value));
      case ControlKind::CheckBox:
      case ControlKind::LightSwitchCell:
        write_check(controlSpec, control_on(value));
        return true;
      case ControlKind::Option:
        if (control_on(value)) select_option(controlSpec);
        return true;
      case ControlKind::List: {
        const int row = control_number(value);
        const int rows = list_row_count(cv(), id);
        if (row < 0 || row >= rows) return refuse_range(0, rows - 1), false;
        cv().set(controlSpec.cv, row);
        return true;
      }
      case ControlKind::Slider: {
        const int position = control_number(value);
        const SliderRange range = slider_range(cv(), controlSpec);
        if (position < range.low || position > range.high)
          return refuse_range(range.low, range.high), false;
        cv().set(controlSpec.cv, position);
        return true;
      }
      case ControlKind::FunctionPicker: {
        const int function = control_number(value);
        if (function < 0 || function >= kFunctionCount)
          return refuse_range(0, kFunctionCount - 1), false;
        // Only what the chooser offers: no hidden functions, no servo function of a servo that
        // is off, no multi-function that calls itself.
        if (!enabled_functions(cv(), {PickerWindow::Main, *id.index}).test(function))
          return refused(session_.text(kUnreadableValueText) + std::to_string(function)), false;
        set_picker_function(cv(), *id.index, function);
        return true;
      }
      case ControlKind::OutputTypePicker: {
        const int type = control_number(value);
        if (type < 0 || type >= kOutputTypeCount)
          return refuse_range(0, kOutputTypeCount - 1), false;
        cv().set(controlSpec.cv, type);
        apply_output_type(project_, session_.texts, *id.index);
        refresh(Refresh::OutputTypes);
        return true;
      }
      case ControlKind::DiagramPoint: {
        const int point = control_number(value);
        const ClosedRange limits = *diagram_point_limits(cv(), controlSpec.cv);
        if (!limits.contains(point)) return refuse_range(limits.low, limits.high), false;
        cv().set(controlSpec.cv, point);
        if (!is_throttle_point(controlSpec.cv)) refresh(Refresh::DrivingSoundDiagram);
        return true;
      }
      case ControlKind::Button:
        reset(*id.index, control_number(value));
        return true;
      case ControlKind::Remark:
        return write_remark(*id.index, as_text(value));
      default:
        refused({});
        return false;
    }
  }

  // A reset button: the command asks where it must and marks the project itself; the page
  // then follows the model like after a load.
  void reset(int group, int shown) {
    if (!command_reset_group(project_, session_, group, shown)) return;
    markedByCommand_ = true;
    for (int output = 0; output < kOutputCount; ++output)
      apply_output_type(project_, session_.texts, output);
    refresh(Refresh::OutputTypes);
    refresh(Refresh::LightSwitchGrid);
    refresh(Refresh::DrivingSoundDiagram);
    refresh(Refresh::OutputSequenceEditor);
    refresh(Refresh::FunctionSequenceEditor);
    refresh(Refresh::ServoSequence);
  }

  // Only the generic output types have a remark; any other type drops it.
  bool write_remark(int output, std::string text) {
    if (!output_parts(cv(), output).remark)
      return refused(session_.text(kUnreadableValueText) + text), false;
    // The project file keeps a remark on one line: a pasted line break must not start a key.
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    project_.outputRemarks.at(static_cast<size_t>(output)) = text;
    refresh(Refresh::FunctionNames);
    return true;
  }

  bool write_field(int field, const std::string& text) {
    const double number = field_number(field, text);
    if (std::optional<std::string> refusal = field_refusal(session_.texts, field, number)) {
      refused(*refusal);
      return false;
    }
    // A channel threshold stays on its side of its partner, as in the threshold picture.
    const int setting = *field_cv(field);
    const std::optional<ClosedRange> order = threshold_limits(cv(), setting);
    if (order && number != cv().value(setting) && (number < order->low || number > order->high)) {
      refuse_range(order->low, order->high);
      return false;
    }
    double value = number;
    if (const int decimals = field_decimals(field); decimals > 0) {
      const double scale = std::pow(10.0, decimals);
      value = std::round(number * scale) / scale;
    }
    if (field == 126) value = std::trunc(number);
    cv().set(*field_cv(field), value);
    return true;
  }

  void write_check(const ControlSpec& controlSpec, bool on) {
    if (controlSpec.bit >= 0) {
      cv().set_bit(controlSpec.cv, controlSpec.bit, on);
    } else if (!on) {
      cv().set(controlSpec.cv, 0);
    } else if (cv().value(controlSpec.cv) == 0) {
      cv().set(controlSpec.cv,
               1);  // a box beside an empty field starts with the field's lowest value
    }
  }

  void select_option(const ControlSpec& controlSpec) {
    if (controlSpec.optionValue >= 0) {
      if (controlSpec.cv == 1109) {  // the motor mode follows the motor's direct control
        if (controlSpec.optionValue == 0) cv().set(1109, 0);
        return;
      }
      cv().set(controlSpec.cv, controlSpec.optionValue);
      return;
    }
    for (const CvBitState& write : controlSpec.writes) cv().set_bit(write.cv, write.bit, write.on);
  }

  // --- Program writes: they run the written control's rules when its value changes. ---------

  bool checked(const char* name, int index) {
    const ControlSpec& controlSpec = *control_spec(id_of(name, index));
    return controlSpec.bit >= 0 ? cv().bit(controlSpec.cv, controlSpec.bit)
                                : cv().value(controlSpec.cv) != 0;
  }

  void set_check(const ControlId& id, bool on) {
    const ControlSpec& controlSpec = *control_spec(id);
    const bool was = controlSpec.bit >= 0 ? cv().bit(controlSpec.cv, controlSpec.bit)
                                          : cv().value(controlSpec.cv) != 0;
    if (was == on) return;
    write_check(controlSpec, on);
    rules(id, controlSpec, false);
  }
  void uncheck(const char* name, int index) { set_check(id_of(name, index), false); }

  void set_row(const ControlId& id, int row) {
    const ControlSpec& controlSpec = *control_spec(id);
    if (cv().integer(controlSpec.cv) == row) return;
    cv().set(controlSpec.cv, row);
    rules(id, controlSpec, false);
  }
  void clear_list_holding(const ControlId& id, int row) {
    if (cv().integer(control_spec(id)->cv) == row) set_row(id, 0);
  }

  void set_field(int field, double value) {
    if (cv().value(*field_cv(field)) == value) return;
    cv().set(*field_cv(field), value);
    field_rules(field);
  }

  // --- The rules ------------------------------------------------------------------------------

  void rules(const ControlId& id, const ControlSpec& controlSpec, bool byUser) {
    const std::string& name = id.name;
    const int i = id.index.value_or(-1);
    switch (controlSpec.kind) {
      case ControlKind::NumberField:
        field_rules(i);
        break;
      case ControlKind::CheckBox:
        check_rules(name, i, controlSpec);
        break;
      case ControlKind::Option:
        option_rules(name, i);
        break;
      case ControlKind::List:
        list_rules(name, i, byUser);
        break;
      case ControlKind::LightSwitchCell:
        refresh(Refresh::LightSwitchGrid);
        break;
      default:
        break;
    }
  }

  void field_rules(int field) {
    const double value = cv().value(*field_cv(field));
    // Random sound times come in pairs: the minimum never exceeds the maximum.
    if (field >= 108 && field <= 123) {
      if (field % 2 == 0 && cv().value(field + 1) < value) set_field(field + 1, value);
      if (field % 2 == 1 && cv().value(field - 1) > value) set_field(field - 1, value);
    }
    if (field == 401 || field == 402) refresh(Refresh::ServoSequence);
    // Typing a threshold leaves the battery presets: the list shows "own values".
    if ((field == 212 || field == 213) && !project_.loading) set_row({"cmb_akku"}, 0);
  }

  void check_rules(const std::string& name, int i, const ControlSpec& controlSpec) {
    const bool on = controlSpec.bit >= 0 ? cv().bit(controlSpec.cv, controlSpec.bit)
                                         : cv().value(controlSpec.cv) != 0;
    if (name == "chk_cv005") {
      if (i == 0 && on) uncheck("chk_cv479", 0);
      if (i == 1 && on) uncheck_channel3_users_except("chk_cv005", 1), uncheck("chk_cv700", 2);
      if (i == 4 && on) uncheck_channel3_users_except("chk_cv005", 4), uncheck("chk_cv700", 2);
      for (int output = 0; output < kOutputCount; ++output)
        apply_output_type(project_, session_.texts, output);
      refresh(Refresh::OutputTypes);
      if (checked("chk_cv005", 6)) uncheck("chk_cv009", 0);
      if (checked("chk_cv005", 7)) uncheck("chk_cv009", 1);
      if ((i == 1 || i == 4) && on) input_enabling();
    } else if (name == "chk_cv479" && i == 0 && on) {
      uncheck("chk_cv005", 0);
    } else if (name == "chk_cv009") {
      if (checked("chk_cv009", 0))
        uncheck("chk_cv005", 6), set_row(id_of("cmb_servo_direkt", 2), 0);
      if (checked("chk_cv009", 1))
        uncheck("chk_cv005", 7), set_row(id_of("cmb_servo_direkt", 3), 0);
    } else if (name == "chk_cv008") {
      if (checked("chk_cv008", 3)) uncheck("chk_cv700", 3), uncheck("chk_cv476", 7);
      if (i == 3 && on) input_enabling();
    } else if (name == "chk_cv700" && on) {
      if (i == 2) uncheck_channel3_users_except("", -1);
      if (i == 3) uncheck_channel4_users();
      free_channel_from_lists(i + 1);
    } else if (name == "chk_cv476" || (name == "chk_cv477" && (i == 4 || i == 5))) {
      // A control pad takes its channel from every other fixed use of it, as those uses take
      // it from the pad, so no channel ever has two roles.
      if (name == "chk_cv476" && i == 6 && on)
        uncheck_channel3_users_except("chk_cv476", 6), uncheck("chk_cv700", 2);
      if (name == "chk_cv476" && i == 7 && on) uncheck("chk_cv008", 3), uncheck("chk_cv700", 3);
      serial_bus_rules(name, i, on);
    } else if (name == "chk_cv472") {
      if (checked("chk_cv472", 1))
        set_check({"chk_bremslichtnachleuchten"}, true);
      else
        uncheck("chk_cv476", 3);
    } else if (name == "chk_bremslichtnachleuchten" && !on) {
      uncheck("chk_cv472", 1);
    } else if (name == "chk_cv475") {
      if (!checked("chk_cv475", 0)) uncheck("chk_cv472", 2);
    } else if (name == "chk_cv470") {
      if (i == 0) refresh(Refresh::MemoryBar);
      if (checked("chk_cv470", 5))
        uncheck("chk_cv470", 4);
      else
        uncheck("chk_cv470", 6);
      if (checked("chk_cv470", 4)) uncheck("chk_cv470", 5);
    } else if (name == "chk_cv007" && i == 0 && on && !session_.ops.diagnosisHintShown) {
      session_.ops.diagnosisHintShown = true;
      const std::string hint = session_.text(kRecordingHintTexts[0]) + "\n\n" +
                               session_.text(kRecordingHintTexts[1]) + "\n\n" +
                               session_.text(kRecordingHintTexts[2]);
      session_.host.message(MessageIcon::Information, "", hint);
      result_.notices.push_back(hint);
    }
    if (controlSpec.cv == 6 || controlSpec.cv == 7 || controlSpec.cv == 471 ||
        controlSpec.cv == 478)
      keep_sliders_in_range();
  }

  // S-BUS, SUMD, i-BUS and Bluetooth share one connector; the serial buses bring channels 7..16.
  void serial_bus_rules(const std::string& name, int i, bool on) {
    if (on && name == "chk_cv476" && i == 1)
      uncheck("chk_cv476", 2), uncheck("chk_cv477", 5), uncheck("chk_cv477", 4);
    if (on && name == "chk_cv476" && i == 2)
      uncheck("chk_cv476", 1), uncheck("chk_cv477", 5), uncheck("chk_cv477", 4);
    if (on && name == "chk_cv477" && i == 4)
      uncheck("chk_cv476", 1), uncheck("chk_cv476", 2), uncheck("chk_cv477", 5);
    if (on && name == "chk_cv477" && i == 5)
      uncheck("chk_cv476", 1), uncheck("chk_cv476", 2), uncheck("chk_cv477", 4);
    if (name == "chk_cv477" && i == 4) return;
    if (!extra_channels(cv())) {
      // Rows of channels 7..16 disappear; a list that held one falls back to "-".
      for (const char* list : {"cmb_prop_volume", "cmb_fahrsound_2"}) {
        const ControlId id{list};
        if (cv().integer(control_spec(id)->cv) > 6) set_row(id, 0);
      }
      for (int k = 0; k < kDirectServoCount; ++k)
        if (cv().integer(direct_servo_cv(k)) > 8) set_row(id_of("cmb_servo_direkt", k), 0);
    }
    if (checked("chk_cv476", 5)) uncheck("chk_cv005", 6), uncheck("chk_cv009", 0);
    input_enabling();
  }

  void option_rules(const std::string& name, int i) {
    if (name == "opt_ir_servo1" && i == 4) set_row(id_of("cmb_servo_direkt", 6), 0);
    if (name == "opt_cv_473" && i == 4) uncheck("chk_cv477", 3);
  }

  void list_rules(const std::string& name, int i, bool byUser) {
    const int row = cv().integer(
        control_spec(name == "cmb_akku" || i < 0 ? ControlId{name} : id_of(name.c_str(), i))->cv);
    if (name == "cmb_akku" && byUser) {
      if (std::optional<BatteryPreset> preset = battery_preset(row)) {
        // The preset writes the thresholds as the program, so the list keeps its row.
        const bool wasLoading = project_.loading;
        project_.loading = true;
        set_field(213, field_number(213, preset->charge));
        set_field(212, field_number(212, preset->undervoltage));
        project_.loading = wasLoading;
      }
    } else if (name == "cmb_servo_direkt") {
      const int channel = row - 2;
      if (channel >= 1) {
        claim_channel(channel);
        for (const char* list : {"cmb_prop_volume", "cmb_fahrsound_2"})
          clear_list_holding({list}, channel);
        for (int k = 0; k < 2; ++k) clear_list_holding(id_of("cmb_zrb_motor", k), channel);
      }
      if (row > 0)
        for (const ControlId& box : direct_servo_boxes(i).ids()) set_check(box, false);
      input_enabling();
    } else if (name == "cmb_prop_volume" && row >= 1) {
      claim_channel(row);
      clear_servo_lists_holding(row, kDirectServoCount);
      clear_list_holding({"cmb_fahrsound_2"}, row);
      clear_list_holding(id_of("cmb_zrb_motor", 1), row);
      input_enabling();
    } else if (name == "cmb_fahrsound_2" && row >= 1) {
      claim_channel(row);
      clear_servo_lists_holding(row, 6);
      clear_list_holding({"cmb_prop_volume"}, row);
      for (int k = 0; k < 2; ++k) clear_list_holding(id_of("cmb_zrb_motor", k), row);
      input_enabling();
    } else if (name == "cmb_zrb_motor" && row >= 1) {
      claim_channel(row);
      clear_servo_lists_holding(row, 4);
      clear_list_holding({"cmb_prop_volume"}, row);
      clear_list_holding({"cmb_fahrsound_2"}, row);
      clear_list_holding(id_of("cmb_zrb_motor", 1 - i), row);
      input_enabling();
    } else if (name == "cmb_fg_vw" && byUser) {
      distribute_forward_stages(cv(), row + 1);
      refresh(Refresh::DrivingSoundDiagram);
    } else if (name == "cmb_fg_rw" && byUser) {
      distribute_reverse_stages(cv(), row + 1);
      refresh(Refresh::DrivingSoundDiagram);
    } else if (name == "cmb_pad_typ" && row == 0) {
      for (const ControlId& control : pad_hidden_controls(i).ids())
        if (control.name == "uctr_funktion") set_picker_function(cv(), *control.index, 0);
    } else if (name == "cmb_lichtschalter") {
      refresh(Refresh::LightSwitchGrid);
    } else if (name == "cmb_nautic_typ" || name == "cmb_nautic2_typ") {
      input_enabling();
    }
  }

  // A list took channel 3 or 4: the fixed users of that channel give it up.
  void claim_channel(int channel) {
    if (channel == 3) uncheck_channel3_users_except("", -1);
    if (channel == 4) uncheck_channel4_users();
  }
  void uncheck_channel3_users_except(const char* name, int index) {
    for (const ControlId& user : fixed_channel_boxes(3).ids())
      if (!(user.name == name && user.index == index)) set_check(user, false);
  }
  void uncheck_channel4_users() {
    for (const ControlId& user : fixed_channel_boxes(4).ids()) set_check(user, false);
  }
  void clear_servo_lists_holding(int channel, int servoCount) {
    for (int k = 0; k < servoCount; ++k)
      clear_list_holding(id_of("cmb_servo_direkt", k), channel + 2);
  }
  void free_channel_from_lists(int channel) {
    clear_servo_lists_holding(channel, kDirectServoCount);
    clear_list_holding({"cmb_fahrsound_2"}, channel);
    for (int k = 0; k < 2; ++k) clear_list_holding(id_of("cmb_zrb_motor", k), channel);
    input_enabling();
  }

  // The multiswitch memory boxes follow the memory rule for their position's function.
  void input_enabling() {
    for (int p = 0; p < kMultiswitchPositions; ++p)
      for (int first : {kFirstMultiswitch1Picker, kFirstMultiswitch2Picker})
        apply_memory_rule(cv(), first + p, picker_function(cv(), first + p));
  }

  // A slider whose travel shrank holds a value inside it again.
  void keep_sliders_in_range() {
    for (const ControlId& id : config_controls()) {
      if (id.name != "sli_servo" && id.name != "sli_ir_servo") continue;
      const ControlSpec& controlSpec = *control_spec(id);
      const SliderRange range = slider_range(cv(), controlSpec);
      const int value = cv().integer(controlSpec.cv);
      if (value < range.low) cv().set(controlSpec.cv, range.low);
      if (value > range.high) cv().set(controlSpec.cv, range.high);
    }
  }

  Project& project_;
  Session& session_;
  EditResult result_;
  bool markedByCommand_ = false;
};

}  // namespace

int control_number(const ControlValue& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  return static_cast<int>(std::lround(number_rule(comma_to_dot(std::get<std::string>(value)))));
}

bool control_on(const ControlValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) {
    const std::string t = to_upper_ascii(trim(*s));
    return t == "1" || t == "ON" || t == "TRUE" || t == "YES";
  }
  return control_number(value) != 0;
}

EditResult run_edit(Project& project, Session& session, const ControlId& id,
                    const ControlValue& value) {
  return EditRun(project, session).run(id, value);
}

std::vector<ControlChange> refresh_all(Project& project, Session& session) {
  for (int output = 0; output < kOutputCount; ++output)
    apply_output_type(project, session.texts, output);
  std::vector<ControlChange> all;
  for (const ControlId& id : config_controls())
    all.push_back({id, derive_state(project, session, id), true});
  return all;
}

}  // namespace sonarik
