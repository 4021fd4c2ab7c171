#include "image/config_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/cv_catalogue.h"
#include "core/project.h"
#include "core/project_commands.h"
#include "core/project_state.h"
#include "core/session.h"
#include "core/text.h"
#include "image/chooser_rules.h"
#include "image/config_controls.h"
#include "image/config_fields.h"
#include "image/config_page_rules.h"
#include "image/config_rule_tables.h"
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

// Whether a box of this setting widens a servo slider's travel.
bool widens_a_slider(int cv) {
  for (const CvEntry& entry : cv_catalogue())
    if (entry.editor == CvEditor::Slider && entry.extendedRangeCv == cv) return true;
  return false;
}

// One edit and everything its rules do. The rules are the page's event handlers: a control the
// rules set runs its own rules when its value changes, as a click on it would.
class EditRun {
 public:
  EditRun(Project& project, Session& session) : project_(project), session_(session) {}

  // The user's value and everything its rules do; the edit path around it finds what changed.
  RuleRun run(const ControlId& id, const ControlSpec& controlSpec, const ControlValue& value) {
    const CvSettings before = project_.cv;
    if (write_user_value(id, controlSpec, value) &&
        // A field left with the value it had changed nothing; its change rules do not run.
        (controlSpec.kind != ControlKind::NumberField || !(project_.cv == before)))
      rules(id, controlSpec, control_on(value));
    return {std::move(result_), markedByCommand_};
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
        write_check({controlSpec.cv, controlSpec.bit}, control_on(value));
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

  // A box of a bit, or (bit -1) a box beside a field that says the field is not 0.
  void write_check(const CvBit& box, bool on) {
    if (box.bit >= 0) {
      cv().set_bit(box.cv, box.bit, on);
    } else if (!on) {
      cv().set(box.cv, 0);
    } else if (cv().value(box.cv) == 0) {
      cv().set(box.cv, 1);  // a box beside an empty field starts with the field's lowest value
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

  bool box_on(const CvBit& box) {
    return box.bit >= 0 ? cv().bit(box.cv, box.bit) : cv().value(box.cv) != 0;
  }

  void set_box(const CvBit& box, bool on) {
    if (box_on(box) == on) return;
    write_check(box, on);
    box_rules(box, on);
  }

  void set_row(int list, int row) {
    if (cv().integer(list) == row) return;
    cv().set(list, row);
    list_rules(list, false);
  }
  void clear_list_holding(int list, int row) {
    if (cv().integer(list) == row) set_row(list, 0);
  }

  void set_field(int field, double value) {
    if (cv().value(*field_cv(field)) == value) return;
    cv().set(*field_cv(field), value);
    field_rules(field);
  }

  // --- The rules ------------------------------------------------------------------------------

  void rules(const ControlId& id, const ControlSpec& controlSpec, bool chosen) {
    switch (controlSpec.kind) {
      case ControlKind::NumberField:
        field_rules(*id.index);
        break;
      case ControlKind::CheckBox: {
        const CvBit box{controlSpec.cv, controlSpec.bit};
        box_rules(box, box_on(box));
        break;
      }
      case ControlKind::Option:
        // An option the edit did not choose changed nothing.
        if (chosen && controlSpec.selected)
          run_bit_rules({controlSpec.selected->cv, controlSpec.selected->bit}, BitEdge::Chosen);
        break;
      case ControlKind::List:
        list_rules(controlSpec.cv, true);
        break;
      case ControlKind::LightSwitchCell:
        refresh(Refresh::LightSwitchGrid);
        break;
      default:
        break;
    }
  }

  void box_rules(const CvBit& box, bool on) {
    run_bit_rules(box, on ? BitEdge::On : BitEdge::Off);
    // A slider whose travel a box of this setting widens holds a value inside it again.
    if (widens_a_slider(box.cv)) keep_sliders_in_range();
  }

  // The rules of the table on bit `edited`, for an edit that checked, unchecked or chose it.
  void run_bit_rules(const CvBit& edited, BitEdge edit) {
    for (const BitRule& rule : bit_rules()) {
      const bool byOption = rule.edge == BitEdge::Chosen;
      if (byOption != (edit == BitEdge::Chosen) || (rule.edge != BitEdge::Any && rule.edge != edit))
        continue;
      const bool named = std::any_of(rule.boxes.begin(), rule.boxes.end(), [&](const CvBit& box) {
        return box.cv == edited.cv && (box.bit == kAnyBit || box.bit == edited.bit);
      });
      if (!named || (rule.when && box_on({rule.when->cv, rule.when->bit}) != rule.when->on))
        continue;
      for (const BitAction& action : rule.actions) run_action(action);
    }
  }

  void run_action(const BitAction& action) {
    switch (action.effect) {
      case BitEffect::Uncheck:
        set_box(action.target, false);
        break;
      case BitEffect::Check:
        set_box(action.target, true);
        break;
      case BitEffect::ListToNone:
        set_row(action.target.cv, 0);
        break;
      case BitEffect::TakeChannel: {
        const ChannelRoleRow& role = *channel_role_of(action.target.cv, action.target.bit);
        take_channel(role, role.channel);
        break;
      }
      case BitEffect::ApplyOutputTypes:
        for (int output = 0; output < kOutputCount; ++output)
          apply_output_type(project_, session_.texts, output);
        refresh(Refresh::OutputTypes);
        break;
      case BitEffect::DropExtraChannels:
        drop_extra_channels();
        break;
      case BitEffect::FollowMemoryRule:
        input_enabling();
        break;
      case BitEffect::RecordingHint:
        recording_hint();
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
    if ((field == 212 || field == 213) && !project_.loading) set_row(kBatteryCv, 0);
  }

  void recording_hint() {
    if (session_.ops.diagnosisHintShown) return;
    session_.ops.diagnosisHintShown = true;
    const std::string hint = session_.text(kRecordingHintTexts[0]) + "\n\n" +
                             session_.text(kRecordingHintTexts[1]) + "\n\n" +
                             session_.text(kRecordingHintTexts[2]);
    session_.host.message(MessageIcon::Information, "", hint);
    result_.notices.push_back(hint);
  }

  // Without a serial bus the rows of channels 7..16 disappear; a list that held one falls back
  // to "-".
  void drop_extra_channels() {
    if (extra_channels(cv())) return;
    for (const ChannelRoleRow& role : channel_role_rows())
      if (role.bit < 0 && role.busChannels && role_channel(cv(), role) > kChannelsWithoutBus)
        set_row(role.cv, 0);
  }

  void list_rules(int list, bool byUser) {
    const int row = cv().integer(list);
    if (const ChannelRoleRow* role = channel_role_of(list, -1)) {
      const int channel = role_channel(cv(), *role);
      if (channel >= 1) take_channel(*role, channel);
      const int servo = direct_servo_of(list);
      if (servo >= 0 && row > 0) {
        const DirectServo& direct = direct_servo(servo);
        if (direct.sequenceBox) set_box(*direct.sequenceBox, false);
        for (const CvBit& box : direct.boxes) set_box(box, false);
      }
      if (channel >= 1 || servo >= 0) input_enabling();
    } else if (list == kBatteryCv && byUser) {
      if (std::optional<BatteryPreset> preset = battery_preset(row)) {
        // The preset writes the thresholds as the program, so the list keeps its row.
        const bool wasLoading = project_.loading;
        project_.loading = true;
        set_field(213, field_number(213, preset->charge));
        set_field(212, field_number(212, preset->undervoltage));
        project_.loading = wasLoading;
      }
    } else if (list == kForwardStagesCv && byUser) {
      distribute_forward_stages(cv(), row + 1);
      refresh(Refresh::DrivingSoundDiagram);
    } else if (list == kReverseStagesCv && byUser) {
      distribute_reverse_stages(cv(), row + 1);
      refresh(Refresh::DrivingSoundDiagram);
    } else if (const int pad = pad_of_type_cv(list); pad >= 0 && row == 0) {
      for (const ControlId& control : pad_hidden_controls(pad).ids())
        if (control.name == "uctr_funktion") set_picker_function(cv(), *control.index, 0);
    } else if (list == kHighestLightSwitchPositionCv || list == kLowestLightSwitchPositionCv) {
      refresh(Refresh::LightSwitchGrid);
    } else if (list == kMultiswitch1TypeCv || list == kMultiswitch2TypeCv) {
      input_enabling();
    }
  }

  // A role takes its channel: the boxes fixed to it give it up (a fixed box takes it from the
  // expansion module's box as well), and so do the lists the role frees.
  void take_channel(const ChannelRoleRow& role, int channel) {
    const bool fixedBox = role.bit >= 0 && !role.expansionBox;
    for (const ChannelRoleRow& other : channel_role_rows())
      if (other.bit >= 0 && !other.expansionBox && other.channel == channel && &other != &role)
        set_box({other.cv, other.bit}, false);
    if (fixedBox)
      for (const ChannelRoleRow& other : channel_role_rows())
        if (other.expansionBox && other.channel == channel) set_box({other.cv, other.bit}, false);
    for (int list : role.freesLists) {
      const ChannelRoleRow& held = *channel_role_of(list, -1);
      clear_list_holding(list, channel + held.firstChannelRow - 1);
    }
  }

  // The multiswitch memory boxes follow the memory rule for their position's function.
  void input_enabling() {
    for (int p = 0; p < kMultiswitchPositions; ++p)
      for (int first : {kFirstMultiswitch1Picker, kFirstMultiswitch2Picker})
        apply_memory_rule(cv(), first + p, picker_function(cv(), first + p));
  }

  // A slider whose travel shrank holds a value inside it again.
  void keep_sliders_in_range() {
    for (const CvEntry& entry : cv_catalogue()) {
      const std::optional<AcceptedRange> travel = slider_travel(entry, cv());
      if (!travel) continue;
      const int value = cv().integer(entry.cv);
      if (value < travel->low) cv().set(entry.cv, travel->low);
      if (value > travel->high) cv().set(entry.cv, travel->high);
    }
  }

  Project& project_;
  Session& session_;
  EditResult result_;
  bool markedByCommand_ = false;
};

}  // namespace

std::optional<EditResult> refused_before_rules(const Session& session, const ControlId& id,
                                               const ControlValue& value) {
  const ControlSpec* controlSpec = control_spec(id);
  std::optional<std::string> why;
  if (!controlSpec)
    why = session.text(kUnknownControlText) + id.text();
  else if (!readable(controlSpec->kind, value))
    why = session.text(kUnreadableValueText) + as_text(value);
  if (!why) return std::nullopt;
  EditResult refusal;
  refusal.accepted = false;
  refusal.title = session.text(kInvalidValueTitle);
  refusal.message = std::move(*why);
  return refusal;
}

RuleRun run_rules(Project& project, Session& session, const ControlId& id,
                  const ControlValue& value) {
  return EditRun(project, session).run(id, *control_spec(id), value);
}

}  // namespace sonarik
