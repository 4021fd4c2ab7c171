// What each control of the configuration page shows, derived from the project alone: values
// from the control table, enabling and visibility from the settings the page's rules name.
#include <array>

#include "core/cv_blocks.h"
#include "core/project.h"
#include "core/session.h"
#include "core/text.h"
#include "image/chooser_rules.h"
#include "image/config_controls.h"
#include "image/config_fields.h"
#include "image/config_page_rules.h"
#include "image/config_rule_tables.h"
#include "image/config_rules.h"
#include "image/function_catalogue.h"
#include "image/output_types.h"
#include "image/picker_settings.h"

namespace sonarik {
namespace {

bool in(int value, int first, int last) {
  return value >= first && value <= last;
}

// The servo whose direct control (cmb_servo_direkt(k)) disables a control, or -1.
int servo_of_control(const ControlId& id, const ControlSpec& controlSpec) {
  const auto [cv, bit] = setting_of(controlSpec);
  const bool box = controlSpec.kind == ControlKind::CheckBox && !controlSpec.secondView;
  for (int k = 0; k < kDirectServoCount; ++k) {
    const DirectServo& servo = direct_servo(k);
    if (servo.sliders.contains(id)) return k;
    for (const CvBit& servoBox : servo.boxes)
      if (box && servoBox.cv == cv && servoBox.bit == bit) return k;
  }
  return -1;
}

// Whether an enabling rule speaks of this control: a control of its setting and bit, or one of
// the labels that go with them.
bool rule_covers(const EnablingRule& rule, const ControlId& id, const ControlSpec& controlSpec) {
  if (rule.companions.contains(id)) return true;
  const auto [cv, bit] = setting_of(controlSpec);
  return cv >= rule.firstCv && cv <= rule.lastCv && controlSpec.secondView == rule.secondView &&
         (rule.bit == kAnyBit || rule.bit == bit);
}

void derive_enabling(const CvSettings& cv, const LanguageTable& texts, const ControlId& id,
                     const ControlSpec& controlSpec, ControlState& state) {
  const std::string& name = id.name;
  const int i = id.index.value_or(-1);
  if (const int servo = servo_of_control(id, controlSpec); servo >= 0)
    state.enabled = cv.integer(direct_servo_cv(servo)) == 0;
  for (const EnablingRule& rule : enabling_rules())
    if (rule_covers(rule, id, controlSpec)) {
      bool& applies = rule.applies == Applies::Enabled ? state.enabled : state.visible;
      applies = applies && allowed(cv, rule);
    }
  if (name == "xts_prop") state.rowCount = extra_channels(cv) ? 15 : 5;

  // A channel that a fixed use or a list has taken carries none of the channel page's functions.
  const int firstChannelPicker = channel_first_picker(kFirstPropChannel);
  if (name == "uctr_funktion" &&
      in(i, firstChannelPicker, channel_first_picker(kLastPropChannel) + kFunctionsPerChannel - 1))
    state.enabled =
        channel_availability(cv, texts,
                             kFirstPropChannel + (i - firstChannelPicker) / kFunctionsPerChannel)
            .pickersEnabled;

  // The pickers and labels of EKMFA and of both multiswitches follow their check boxes.
  if ((name == "uctr_funktion" && in(i, kFirstEkmfaPicker, kFirstEkmfaPicker + kEkmfaRows - 1)) ||
      name == "lab_ekmfa")
    state.enabled = cv.bit(5, 1);
  const bool switch1 = cv.bit(5, 4), switch2 = cv.bit(8, 3);
  if (name == "Label4" ||
      (name == "uctr_funktion" && in(i, kFirstMultiswitch1Picker, kFirstMultiswitch2Picker - 1)))
    state.enabled = switch1;
  if (name == "Label6" ||
      (name == "uctr_funktion" && in(i, kFirstMultiswitch2Picker, kFirstEkmfaPicker - 1)))
    state.enabled = switch2;
  if (name == "chk_nautic_memory" || name == "chk_nautic2_memory") {
    const int picker =
        (name == "chk_nautic_memory" ? kFirstMultiswitch1Picker : kFirstMultiswitch2Picker) + i;
    state.enabled = (name == "chk_nautic_memory" ? switch1 : switch2) &&
                    function_allows_memory(picker_function(cv, picker));
  }

  // A position is one panel: its label, picker and memory box come and go with its picture.
  if (const std::optional<MultiswitchPosition> at = multiswitch_position_of(id)) {
    const int shown = multiswitch_pictures(
        cv.integer(at->switchNumber == 1 ? kMultiswitch1TypeCv : kMultiswitch2TypeCv));
    state.visible = at->position < shown;
    if (name == "pic_nautic" || name == "pic_nautic2") state.enabled = state.visible;
  }
  if (name == "fra_config" && i == 24)
    state.visible = cv.integer(kMultiswitch1TypeCv) == kManualMultiswitchRow;
  if (name == "fra_config" && i == 27)
    state.visible = cv.integer(kMultiswitch2TypeCv) == kManualMultiswitchRow;

  if (name == "uctr_funktion" || name == "Line1") {
    for (int pad = 0; pad < 2; ++pad)
      if (cv.integer(pad_type_cv(pad)) == 0 && pad_hidden_controls(pad).contains(id))
        state.visible = false;
  }
  // An output's parameter fields exist only for the types that use them.
  if (name == "txt_cv" && i >= 0)
    if (const std::optional<int> setting = field_cv(i))
      if (const std::optional<OutputSetting> part = output_setting_of(*setting);
          part && part->part != OutputSetting::Brightness) {
        const OutputParts parts = output_parts(cv, part->output);
        state.visible = part->part == OutputSetting::FieldA ? parts.fieldA : parts.fieldB;
      }
  if (name == "txt_a_name") state.visible = output_parts(cv, i).remark;
  if (name == "tab_ls") state.visible = light_switch_row_shown(cv, i / kLightSwitchColumns);
}

}  // namespace

ControlState derive_state(const Project& project, const Session& session, const ControlId& id) {
  ControlState state;
  const ControlSpec* controlSpec = control_spec(id);
  if (!controlSpec) return state;
  const CvSettings& cv = project.cv;
  switch (controlSpec->kind) {
    case ControlKind::NumberField:
      state.text = field_text(cv, *id.index);
      state.value = state.text;
      break;
    case ControlKind::CheckBox:
      state.value = controlSpec->bit >= 0 ? cv.bit(controlSpec->cv, controlSpec->bit)
                                          : cv.value(controlSpec->cv) != 0;
      break;
    case ControlKind::LightSwitchCell:
      state.value = cv.bit(controlSpec->cv, controlSpec->bit);
      break;
    case ControlKind::Option:
      if (controlSpec->cv == 1109)  // the motor mode: a channel drives the motor, or none does
        state.value = (cv.integer(1109) > 0) == (controlSpec->optionValue == 1);
      else if (controlSpec->optionValue >= 0)
        state.value = cv.integer(controlSpec->cv) == controlSpec->optionValue;
      else
        state.value = cv.bit(controlSpec->selected->cv, controlSpec->selected->bit) ==
                      controlSpec->selected->on;
      break;
    case ControlKind::List:
      state.value = cv.integer(controlSpec->cv);
      state.rowCount = list_row_count(cv, id);
      break;
    case ControlKind::Slider: {
      state.value = cv.integer(controlSpec->cv);
      const SliderRange range = slider_range(cv, *controlSpec);
      state.minimum = range.low;
      state.maximum = range.high;
      break;
    }
    case ControlKind::FunctionPicker:
    case ControlKind::OutputTypePicker:
    case ControlKind::DiagramPoint:
      state.value = cv.integer(controlSpec->cv);
      break;
    case ControlKind::Remark:
      state.text = project.outputRemarks.at(static_cast<size_t>(*id.index));
      state.value = state.text;
      break;
    case ControlKind::Label:
      if (id.name == "lab_servo" || id.name == "lab_ir_servo") {
        const ControlId slider{id.name == "lab_servo" ? "sli_servo" : "sli_ir_servo", id.index};
        const int micros = cv.integer(control_spec(slider)->cv);
        state.text = slider_label_text(micros, session.host.decimal_mark());
        state.outsideNormal = micros < 1000 || micros > 2000;
      }
      break;
    default:
      break;
  }
  derive_enabling(cv, session.texts, id, *controlSpec, state);
  return state;
}

}  // namespace sonarik
