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
#include "image/config_rules.h"
#include "image/function_catalogue.h"
#include "image/picker_settings.h"

namespace sonarik {
namespace {

bool in(int value, int first, int last) {
  return value >= first && value <= last;
}

// The servo whose direct control (cmb_servo_direkt(k)) disables a control, or -1.
int servo_of_control(const ControlId& id) {
  for (int k = 0; k < kDirectServoCount; ++k)
    if (direct_servo_controls(k).contains(id)) return k;
  return -1;
}

void derive_enabling(const CvSettings& cv, const LanguageTable& texts, const ControlId& id,
                     ControlState& state) {
  const std::string& name = id.name;
  const int i = id.index.value_or(-1);
  const int servo = servo_of_control(id);
  if (servo >= 0 && !(id == ControlId{"chk_cv009", servo - 2}))
    state.enabled = cv.integer(direct_servo_cv(servo)) == 0;

  const bool extra = extra_channels(cv);
  if (name == "xts_prop") state.rowCount = extra ? 15 : 5;
  if ((name == "chk_cv142" && (i == 6 || i == 7)) || name == "chk_cv148") state.visible = extra;
  if ((name == "Label1" && in(i, 226, 241)) || name == "cmb_sbus" ||
      (name == "cmd_reset" && i == 5))
    state.enabled = extra;

  if (name == "chk_cv142" && i == 1) state.enabled = cv.bit(476, 0);
  if (name == "chk_cv142" && i == 8) state.enabled = !cv.bit(476, 0);
  if ((name == "chk_cv005" && i == 6) || (name == "chk_cv009" && i == 0))
    state.enabled = state.enabled && !cv.bit(476, 5);
  if (name == "chk_cv476" && i == 3) state.enabled = cv.bit(472, 1);
  if (name == "chk_cv472" && i == 2) state.enabled = cv.bit(475, 0);
  if (name == "chk_cv470" && i == 6) state.enabled = cv.bit(470, 5);
  if (name == "chk_cv470" && i == 4) state.enabled = !cv.bit(470, 5);
  if (name == "chk_cv470" && i == 5) state.enabled = !cv.bit(470, 4);
  if ((name == "Label1" && (i == 185 || i == 186)) || (name == "txt_cv" && i == 94))
    state.enabled = !cv.bit(470, 5);
  if (name == "chk_cv477" && i == 3) state.enabled = !cv.bit(473, 4);
  if ((name == "txt_cv" && i == 698) || (name == "Label1" && i == 216))
    state.visible = cv.integer(694) == 0;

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

  if (name == "pic_nautic" || name == "pic_nautic2") {
    const int shown = multiswitch_pictures(cv.integer(name == "pic_nautic" ? 90 : 400));
    state.visible = state.enabled = i < shown;
  }
  if (name == "fra_config" && i == 24) state.visible = cv.integer(90) == kManualMultiswitchRow;
  if (name == "fra_config" && i == 27) state.visible = cv.integer(400) == kManualMultiswitchRow;

  if (name == "uctr_funktion" || name == "Line1") {
    for (int pad = 0; pad < 2; ++pad)
      if (cv.integer(pad_type_cv(pad)) == 0 && pad_hidden_controls(pad).contains(id))
        state.visible = false;
  }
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
  derive_enabling(cv, session.texts, id, state);
  return state;
}

}  // namespace sonarik
