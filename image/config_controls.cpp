#include "image/config_controls.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "core/cv_blocks.h"
#include "core/cv_catalogue.h"
#include "core/cv_settings.h"
#include "core/defaults.h"
#include "core/language_table.h"
#include "core/project.h"
#include "core/reset_groups.h"
#include "image/chooser_rules.h"
#include "image/config_page_rules.h"
#include "image/config_page_table.h"
#include "image/diagram_rules.h"
#include "image/output_types.h"
#include "image/picker_settings.h"

namespace sonarik {
namespace {

// The motor output's four modes, each its own bit; choosing one clears the others.
const CvBitState kZrbMotorModes[] = {{9, 6}, {9, 5}, {471, 1}, {470, 7}};

// Labels, pictures, frames, lines and buttons whose enabling or visibility the rules change.
struct PlainRow {
  const char* name;
  int first, last;
  ControlKind kind;
};
const PlainRow kPlainControls[] = {
    {"Label1", 74, 80, ControlKind::Label},
    {"Label1", 83, 89, ControlKind::Label},
    {"Label1", 91, 95, ControlKind::Label},
    {"Label1", 97, 101, ControlKind::Label},
    {"Label1", 185, 186, ControlKind::Label},
    {"Label1", 216, 216, ControlKind::Label},
    {"Label1", 226, 241, ControlKind::Label},
    {"Label1", 286, 290, ControlKind::Label},
    {"Label1", 294, 298, ControlKind::Label},
    {"lab_servo", 0, 9, ControlKind::Label},
    {"lab_servo", 12, 21, ControlKind::Label},
    {"lab_ir_servo", 0, 5, ControlKind::Label},
    {"lab_ir_servo", 8, 13, ControlKind::Label},
    {"lab_ekmfa", 0, kEkmfaRows - 1, ControlKind::Label},
    {"Label4", 0, kMultiswitchPositions - 1, ControlKind::Label},
    {"Label6", 0, kMultiswitchPositions - 1, ControlKind::Label},
    {"pic_nautic", 0, kMultiswitchPositions - 1, ControlKind::Picture},
    {"pic_nautic2", 0, kMultiswitchPositions - 1, ControlKind::Picture},
    {"fra_config", 24, 24, ControlKind::Frame},
    {"fra_config", 27, 27, ControlKind::Frame},
    {"Line1", 21, 22, ControlKind::Line},
    {"Line1", 69, 70, ControlKind::Line},
    {"txt_a_name", 0, kOutputCount - 1, ControlKind::Remark},
    {"cmd_reset", 0, kResetGroupCount - 1, ControlKind::Button},
};

// Every control of the page's frames, for the lists, sliders and options that name their
// setting there.
std::vector<const PageControl*> page_controls() {
  std::vector<const PageControl*> all;
  for (const PageFrame& frame : config_page_frames())
    for (const PageControl& control : frame.controls) all.push_back(&control);
  return all;
}

// Whether an option of the page or the motor modes stand for bit `bit` of CV `cv`.
bool option_bit(int cv, int bit) {
  for (const PageControl* control : page_controls())
    if (control->kind == WidgetKind::OptionButton && control->cv == cv && control->bit == bit)
      return true;
  for (const CvBitState& mode : kZrbMotorModes)
    if (mode.cv == cv && mode.bit == bit) return true;
  return false;
}

constexpr int kFirstPicker = 6, kLastPicker = 437;
constexpr int kFirstLightSwitchCv = 728, kLightSwitchColumns = 13;
// CV047 has a field on both driving-sound pages; the second one is numbered 1047.
constexpr int kSecondCv47Field = 1047;
constexpr int kCvTipText = 1003, kBitTipText = 1004;

ControlSpec spec_of(ControlKind kind, int cv = 0, int bit = -1) {
  ControlSpec controlSpec;
  controlSpec.kind = kind;
  controlSpec.cv = cv;
  controlSpec.bit = bit;
  return controlSpec;
}

class Table {
 public:
  Table() {
    for (const CvEntry& entry : cv_catalogue()) add_editor(entry);
    add_field(kSecondCv47Field);
    add_check("chk_cv142", 8, 142, 1);  // the steering inversion shown in a second frame
    for (int k = 0; k < 2; ++k) add_check("chk_servoweg", k, 6, 4 + k);
    add_check("chk_blinker_auto_off", -1, 200, -1);
    add_check("chk_bremslichtnachleuchten", -1, 201, -1);
    add_check("chk_anker_auto", -1, 214, -1);
    for (int k = 0; k < 16; ++k) add_check("chk_gluehlampe", k, 198 + k / 8, k % 8);
    const char* randomColumns[] = {"chk_zufall_stand", "chk_zufall_fahrt", "chk_zufall_fg_aus",
                                   "chk_zufall_fg_ein"};
    for (int n = 1; n <= 8; ++n)
      for (int b = 0; b < 4; ++b) add_check(randomColumns[b], n, 99 + n, b);
    for (int p = 0; p < kMultiswitchPositions; ++p) {
      CvBit one = *memory_box_bit(kFirstMultiswitch1Picker + p);
      CvBit two = *memory_box_bit(kFirstMultiswitch2Picker + p);
      add_check("chk_nautic_memory", p, one.cv, one.bit);
      add_check("chk_nautic2_memory", p, two.cv, two.bit);
    }
    for (const PageControl* control : page_controls()) add_page_control(*control);
    for (int g = 0; g < 2; ++g)
      for (int i = 0; i < 8; ++i) {
        const int cv = 473 + g;
        ControlSpec controlSpec = spec_of(ControlKind::Option, cv);
        const int groupStart = i < 4 ? 0 : 4;
        for (int b = groupStart; b < groupStart + 4; ++b)
          controlSpec.writes.push_back({cv, b, b == i});
        controlSpec.selected = CvBitState{cv, i, true};
        add({g == 0 ? "opt_cv_473" : "opt_cv_474", i}, controlSpec);
      }
    for (int i = 0; i < 4; ++i) {
      ControlSpec controlSpec = spec_of(ControlKind::Option, kZrbMotorModes[i].cv);
      for (int j = 0; j < 4; ++j)
        controlSpec.writes.push_back({kZrbMotorModes[j].cv, kZrbMotorModes[j].bit, j == i});
      controlSpec.selected = kZrbMotorModes[i];
      add({"opt_zrb_motor", i}, controlSpec);
    }
    for (int i = 0; i < 3; ++i) {
      ControlSpec controlSpec = spec_of(ControlKind::Option, 1111);
      controlSpec.optionValue = i;
      add({"opt_lichtmodul", i}, controlSpec);
    }
    for (int picker = kFirstPicker; picker <= kLastPicker; ++picker)
      if (std::optional<int> cv = picker_function_cv(picker))
        add({"uctr_funktion", picker}, spec_of(ControlKind::FunctionPicker, *cv));
    for (int n = 0; n < kOutputCount; ++n)
      add({"uctr_ausgang", n}, spec_of(ControlKind::OutputTypePicker, output_type_cv(n)));
    {
      ControlSpec controlSpec = spec_of(ControlKind::Option, 1109);
      controlSpec.optionValue = 0;  // the motor follows its functions, no channel
      add({"opt_ir_servo1", 4}, controlSpec);
      controlSpec.optionValue = 1;  // any row above 0: a channel drives the motor
      add({"opt_ir_servo1", 5}, controlSpec);
    }
    for (const PlainRow& row : kPlainControls) add_plain(row.name, row.first, row.last, row.kind);
    add({"xts_prop", std::nullopt}, spec_of(ControlKind::TabStrip));
    // The setting's first control is the one its rules speak of; these show it once more.
    for (const char* second :
         {"txt_cv(1047)", "chk_cv142(8)", "chk_servoweg(0)", "chk_servoweg(1)"})
      controlSpecs_.at(second).secondView = true;
    sort_by_setting();
  }

  void add(ControlId id, const ControlSpec& controlSpec) {
    if (controlSpecs_.emplace(id.text(), controlSpec).second) order_.push_back(std::move(id));
  }

  // Controls whose state the rules change without an edit of their own.
  void add_plain(const std::string& name, int first, int last, ControlKind kind) {
    for (int i = first; i <= last; ++i) add({name, i}, spec_of(kind));
  }

  std::unordered_map<std::string, ControlSpec> controlSpecs_;
  std::vector<ControlId> order_;

 private:
  static std::string cv_group_name(int cv) {
    std::string digits = std::to_string(cv);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return "chk_cv" + digits;
  }
  // The controls a setting's editor kind makes by itself; the others are named by the tables
  // above, which the consistency test holds against the editor kinds.
  void add_editor(const CvEntry& entry) {
    switch (entry.editor) {
      case CvEditor::NumberField:
        add_field(entry.cv);
        break;
      case CvEditor::CheckBoxGroup:
        // Every bit the file keeps has a box, unless an option of the page stands for it.
        for (int bit = 0; bit < 10; ++bit)
          if (((entry.mask >> bit) & 1) && !option_bit(entry.cv, bit))
            add_check(cv_group_name(entry.cv), bit, entry.cv, bit);
        break;
      case CvEditor::LightSwitchRow: {
        // Grid row r is CV728 + 2r; cell r * 14 + c (c = 1..13) is bit c - 1.
        const int row = (entry.cv - kFirstLightSwitchCv) / 2;
        for (int column = 1; column <= kLightSwitchColumns; ++column)
          add({"tab_ls", row * 14 + column},
              spec_of(ControlKind::LightSwitchCell, entry.cv, column - 1));
        break;
      }
      case CvEditor::DiagramPoint:
        // Their limits move with the neighbouring points, so the diagram rules check them.
        add({"dia_cv", entry.cv}, spec_of(ControlKind::DiagramPoint, entry.cv));
        break;
      default:
        break;
    }
  }
  // Lists, sliders and options on a bit take their setting from their line of the page.
  void add_page_control(const PageControl& control) {
    if (control.cv == 0) return;
    const ControlId id = control.index < 0 ? ControlId{std::string(control.name)}
                                           : ControlId{std::string(control.name), control.index};
    if (control.kind == WidgetKind::List) add(id, spec_of(ControlKind::List, control.cv));
    if (control.kind == WidgetKind::Slider) add(id, spec_of(ControlKind::Slider, control.cv));
    if (control.kind == WidgetKind::OptionButton && control.bit >= 0) {
      ControlSpec controlSpec = spec_of(ControlKind::Option, control.cv);
      controlSpec.writes = {{control.cv, control.bit, control.bitOn}};
      controlSpec.selected = controlSpec.writes.front();
      add(id, controlSpec);
    }
  }
  // The order in which an edit reports its changes: by setting, then bit, as a reader of the
  // settings meets them, then by name; controls without a setting of their own come last. It
  // does not depend on the order in which the tables above happen to list them.
  void sort_by_setting() {
    const auto key = [this](const ControlId& id) {
      const auto [cv, bit] = setting_of(controlSpecs_.at(id.text()));
      return std::tuple(cv == 0, cv, bit, std::string_view(id.name), id.index.value_or(-1));
    };
    std::stable_sort(order_.begin(), order_.end(),
                     [&key](const ControlId& a, const ControlId& b) { return key(a) < key(b); });
  }
  void add_field(int n) {
    std::optional<int> cv = field_cv(n);
    if (cv) add({"txt_cv", n}, spec_of(ControlKind::NumberField, *cv));
  }
  void add_check(const std::string& name, int index, int cv, int bit) {
    ControlSpec controlSpec = spec_of(ControlKind::CheckBox, cv, bit);
    add(index < 0 ? ControlId{name, std::nullopt} : ControlId{name, index}, controlSpec);
  }
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

std::pair<int, int> setting_of(const ControlSpec& controlSpec) {
  if (controlSpec.kind == ControlKind::Option && controlSpec.selected)
    return {controlSpec.cv, controlSpec.selected->bit};
  if (controlSpec.kind == ControlKind::NumberField) return {controlSpec.cv, -1};
  return {controlSpec.cv, controlSpec.bit};
}

const ControlSpec* control_spec(const ControlId& id) {
  const auto& controlSpecs = table().controlSpecs_;
  auto found = controlSpecs.find(id.text());
  return found == controlSpecs.end() ? nullptr : &found->second;
}

const std::vector<ControlId>& config_controls() {
  return table().order_;
}

std::optional<ControlKind> whole_value_control(CvEditor editor) {
  switch (editor) {
    case CvEditor::NumberField:
      return ControlKind::NumberField;
    case CvEditor::List:
      return ControlKind::List;
    case CvEditor::Slider:
      return ControlKind::Slider;
    case CvEditor::FunctionPicker:
      return ControlKind::FunctionPicker;
    case CvEditor::OutputTypePicker:
      return ControlKind::OutputTypePicker;
    case CvEditor::DiagramPoint:
      return ControlKind::DiagramPoint;
    default:
      return std::nullopt;
  }
}

std::optional<CvFieldRange> field_range(int field) {
  const std::optional<int> cv = field_cv(field);
  const CvEntry* entry = cv ? find_cv(*cv) : nullptr;
  return entry ? entry->fieldRange : std::nullopt;
}

std::optional<int> field_cv(int field) {
  if (field == kSecondCv47Field) return 47;
  if (field < 0 || field > highest_cv()) return std::nullopt;
  return field;
}

std::optional<ControlId> control_for_cv(int cv) {
  const CvEntry* entry = find_cv(cv);
  const std::optional<ControlKind> kind = entry ? whole_value_control(entry->editor) : std::nullopt;
  if (!kind) return std::nullopt;
  if (*kind == ControlKind::NumberField) return ControlId{"txt_cv", cv};
  for (const ControlId& id : config_controls()) {
    const ControlSpec& controlSpec = table().controlSpecs_.at(id.text());
    if (controlSpec.kind == *kind && controlSpec.cv == cv) return id;
  }
  return std::nullopt;
}

std::optional<ControlId> control_for_cv_bit(int cv, int bit, bool on) {
  for (const ControlId& id : config_controls()) {
    const ControlSpec& controlSpec = table().controlSpecs_.at(id.text());
    if ((controlSpec.kind == ControlKind::CheckBox ||
         controlSpec.kind == ControlKind::LightSwitchCell) &&
        controlSpec.cv == cv && controlSpec.bit == bit)
      return id;
    if (controlSpec.kind == ControlKind::Option && controlSpec.selected &&
        controlSpec.selected->cv == cv && controlSpec.selected->bit == bit &&
        controlSpec.selected->on == on)
      return id;
  }
  return std::nullopt;
}

std::optional<ControlId> option_for_cv_value(int cv, int value) {
  if (cv == 1109) return std::nullopt;  // the motor mode is the direct control's business
  for (const ControlId& id : config_controls()) {
    const ControlSpec& controlSpec = table().controlSpecs_.at(id.text());
    if (controlSpec.kind == ControlKind::Option && controlSpec.cv == cv &&
        controlSpec.optionValue == value)
      return id;
  }
  return std::nullopt;
}

namespace {

// The CV and, for a single bit, the bit a control stands for.
std::optional<std::pair<int, int>> control_setting(const ControlId& id) {
  const ControlSpec* controlSpec = control_spec(id);
  if (!controlSpec || controlSpec->cv == 0) return std::nullopt;
  return setting_of(*controlSpec);
}

}  // namespace

std::string control_setting_name(const ControlId& id) {
  std::optional<std::pair<int, int>> setting = control_setting(id);
  if (!setting) return {};
  std::string name = "CV" + std::to_string(setting->first);
  if (setting->second >= 0) name += "." + std::to_string(setting->second);
  return name;
}

std::string control_setting_tip(const LanguageTable& texts, const ControlId& id) {
  std::optional<std::pair<int, int>> setting = control_setting(id);
  if (!setting) return {};
  std::string tip = texts.text(kCvTipText) + " " + std::to_string(setting->first);
  if (setting->second >= 0)
    tip += " " + texts.text(kBitTipText) + " " + std::to_string(setting->second);
  return tip;
}

SliderRange slider_range(const CvSettings& cv, const ControlSpec& controlSpec) {
  const CvEntry* entry = find_cv(controlSpec.cv);
  const std::optional<AcceptedRange> travel = entry ? slider_travel(*entry, cv) : std::nullopt;
  if (!travel) return {};
  return {static_cast<int>(travel->low), static_cast<int>(travel->high)};
}

}  // namespace sonarik
