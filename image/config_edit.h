// The one edit path of the configuration page. The window, the command line and a later undo
// name a control by its object name ("txt_cv(213)", "chk_cv005(4)", "cmb_servo_direkt(3)",
// "uctr_funktion(54)") and hand over the value the user gave it; apply_edit checks it, writes it
// into the project, runs the page's rules until nothing more changes and reports every control
// whose value, enabling or visibility changed. control_state derives what a control shows from
// the project alone, so no widget keeps page state of its own.
//
// Where the page's values live in the project:
// - every field, check box, option, list and slider: the CV its row in the control table names
//   (txt_cv(1047) shows CV047; the check boxes beside fields 200, 201 and 214 are "the CV is not
//   0"; chk_servoweg(k) shows CV006 bit 4 + k; opt_servo1_s / opt_servo2_s show the CV006 bits
//   of opt_servo1 / opt_servo2);
// - the battery list cmb_akku: CV048; the light switch grid tab_ls: CV728..CV748 even (one
//   mask per row), its ranges CV726 and CV727;
// - function pickers "uctr_funktion(n)": the CV of picker n (picker_function_cv); output type
//   pickers "uctr_ausgang(n)", n = 0..15: the output's type CV ("cmb_funktion(n)" and
//   "cmb_ausgang(n)" are read as the same names);
// - the output remarks "txt_a_name(n)": Project::outputRemarks;
// - the points the diagrams edit "dia_cv(n)": CV n (the stage boundaries and speeds 16..43,
//   the throttle curve points 750..789);
// - the per-run flag that the recording hint was shown: Session::ops.diagnosisHintShown.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sonarik {

class CvSettings;
class LanguageTable;
struct Project;
struct Session;

// A control's object name: "txt_cv(213)" is {"txt_cv", 213}, "cmb_akku" is {"cmb_akku"}.
struct ControlId {
  ControlId() = default;
  ControlId(std::string controlName, std::optional<int> controlIndex = std::nullopt)
      : name(std::move(controlName)), index(controlIndex) {}

  std::string name;
  std::optional<int> index;

  // Nothing for text that is not a name with an optional "(number)".
  static std::optional<ControlId> parse(std::string_view text);
  std::string text() const;

  bool operator==(const ControlId&) const = default;
};

// What a control holds:
// - number field: the text as typed (std::string; "7.5" and "7,5" both work); output remark:
//   the text (std::string, one line);
// - check box: bool; option button: bool (true selects it, false is ignored);
// - list: the row (int); slider: the value (int); function picker: the function number (int);
//   output type picker: the output type (int); light switch cell "tab_ls(row * 14 + column)",
//   columns 1..13: bool; diagram point: the value (int); reset button cmd_reset(n): the tab or
//   sequence the group acts on where it acts on what an editor shows (int; see apply_reset_group),
//   else anything.
using ControlValue = std::variant<bool, int, std::string>;

// How the edit path reads a control value: a number ("7,5" rounds to 8, a yes counts 1) and a
// yes or no ("1", "on", "true", "yes" or any number but 0).
int control_number(const ControlValue& value);
bool control_on(const ControlValue& value);

enum class ControlKind {
  NumberField,
  CheckBox,
  Option,
  List,
  Slider,
  FunctionPicker,
  OutputTypePicker,
  LightSwitchCell,
  Label,         // labels the rules enable, disable or hide; slider labels show "1,500 ms"
  Picture,       // the multiswitch switch pictures pic_nautic(i) / pic_nautic2(i)
  Frame,         // frames the rules show or hide (fra_config(24), fra_config(27))
  TabStrip,      // xts_prop: 5 or 15 tabs (rowCount)
  Button,        // cmd_reset(n)
  Line,          // Line1(n) beside the pad pickers
  DiagramPoint,  // a point of the driving-sound diagram or a throttle curve: dia_cv(n)
  Remark,        // txt_a_name(n): output n's remark, a free text for outputs of the generic types
};

struct ControlState {
  ControlValue value;  // the value as the control shows it: field text ("7,5"), check state, row
  std::string text;    // field text; a slider label's "1,500 ms"; empty otherwise
  bool enabled = true;
  bool visible = true;
  int rowCount = 0;              // lists whose rows the rules change; xts_prop's tab count
  int minimum = 0, maximum = 0;  // sliders: the travel range
  bool outsideNormal = false;    // slider labels: the value lies outside 1000..2000 (shown red)

  bool operator==(const ControlState&) const = default;
};

struct ControlChange {
  ControlId id;
  ControlState state;
  bool valueChanged = false;  // the value, not only the enabling or visibility
};

// Views the window refreshes beside the controls (they are not controls of the page).
enum class Refresh : unsigned {
  None = 0,
  OutputSequenceEditor = 1,
  FunctionSequenceEditor = 2,
  ServoSequence = 4,
  MemoryBar = 8,     // the card's memory use (a sound slot's file changed)
  OutputTypes = 16,  // the output rows' fields and tips (apply_output_type was run)
  LightSwitchGrid = 32,
  DrivingSoundDiagram = 64,  // the stage boundaries were redistributed
  FunctionNames = 128,       // an output remark changed: the output functions' names show it
};

struct EditResult {
  bool accepted = true;
  // A refused value: the box's title and text (the window shows it with an error icon and
  // restores the field's old text; the command line prints `message`).
  std::string title;
  std::string message;
  // Every control whose state differs from before the edit, the edited one included.
  std::vector<ControlChange> changes;
  unsigned refresh = 0;  // Refresh bits
  // Information boxes the rules asked for (the window shows them; the host got them already).
  std::vector<std::string> notices;
  // The name of the edit's step in the Edit menu: the caption of the edited control, else its
  // setting ("CV 213", "CV 5 bit 4"), else its name; a reset button's step is named after the
  // first control it changed.
  std::string stepName;
};

// The control's kind, or nothing for a name the page does not have.
std::optional<ControlKind> control_kind(const ControlId& id);

// Every control of the configuration page that the edit path knows, in a stable order.
const std::vector<ControlId>& config_controls();

// The key filter of number field `field` while the user types: the character to insert, or
// nothing when the key is dropped. Backspace (8) always passes; fields 212, 213, 96 and 48 turn
// "." into ","; a few fields accept "-".
std::optional<char> filter_field_key(int field, char key);

// Applies one edit through the page's rules. A refused value changes nothing.
EditResult apply_edit(Project& project, Session& session, const ControlId& id,
                      const ControlValue& value);

// What the control shows for the project as it stands.
ControlState control_state(const Project& project, const Session& session, const ControlId& id);

// The control that edits CV `cv` as a whole (field, list, slider, picker, diagram point), or
// nothing.
std::optional<ControlId> control_for_cv(int cv);
// The check box, light switch cell or option that stands for bit `bit` of CV `cv` being `on`.
std::optional<ControlId> control_for_cv_bit(int cv, int bit, bool on);
// The option that stands for value `value` of CV `cv` (opt_lichtmodul(v) for CV1111).
std::optional<ControlId> option_for_cv_value(int cv, int value);

// The setting behind a control as the command line names it: "CV213", "CV5.4"; empty for
// controls without a setting of their own.
std::string control_setting_name(const ControlId& id);

// The setting behind a control as owners name it in forums and manuals: "CV 213", "CV 5 bit 4".
// Empty for controls without a setting of their own (labels, pictures).
std::string control_setting_tip(const LanguageTable& texts, const ControlId& id);

// The caption of a check box or option of the page in the current language; empty for
// controls whose caption the page composes itself.
std::string control_caption(const LanguageTable& texts, const ControlId& id);

// The rows of a list as it stands (the channel lists grow with channels 7..16); empty for a
// control that is no list.
std::vector<std::string> list_rows(const LanguageTable& texts, const CvSettings& cv,
                                   const ControlId& id);

// After a load or a reset: nothing to apply, but the controls that follow the project change.
// Runs the enabling rules that are not part of the stored values (output types) and returns
// the full state of every control.
std::vector<ControlChange> refresh_all(Project& project, Session& session);

}  // namespace sonarik
