// The table of the configuration page's controls: for each object name the kind of control and
// the setting (CV, bit, option writes) it edits. The edit path, the command line and the window's
// binder all read it; nothing else says which control edits which setting.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/cv_catalogue.h"
#include "image/config_edit.h"

namespace sonarik {

class CvSettings;

// One bit of a setting, with the state it takes.
struct CvBitState {
  int cv = 0;
  int bit = 0;
  bool on = true;
};

struct ControlSpec {
  ControlKind kind = ControlKind::Label;
  int cv = 0;    // the setting (0: none)
  int bit = -1;  // CheckBox: the bit of `cv`; -1: checked while the value is not 0
  // Option: selecting it writes `writes`; it is selected while `selected` holds. An option
  // that stands for a whole value (opt_lichtmodul) has `cv` and `optionValue` instead.
  std::vector<CvBitState> writes;
  std::optional<CvBitState> selected;
  int optionValue = -1;
  bool secondView = false;  // a second control of the setting elsewhere on the page
};

// The setting a control stands for and its bit (-1: the whole value); CV 0 for none.
std::pair<int, int> setting_of(const ControlSpec& controlSpec);

// The kind of control that shows a setting's whole value under its editor kind; nothing for
// editors of bits (boxes, options, light switch cells) and settings the page does not edit.
std::optional<ControlKind> whole_value_control(CvEditor editor);

// The control's row, or nullptr for a name the page does not have.
const ControlSpec* control_spec(const ControlId& id);

// The range number field n accepts when it is left: its setting's in the catalogue. Nothing
// for a field that takes any value.
std::optional<CvFieldRange> field_range(int field);
// The setting behind number field n (field 1047 shows CV047); nothing for a field the page
// does not have.
std::optional<int> field_cv(int field);

// The slider's travel as the project stands (the extended range while its box is checked), as
// the catalogue gives it for the slider's setting.
struct SliderRange {
  int low = 0, high = 0;
};
SliderRange slider_range(const CvSettings& cv, const ControlSpec& controlSpec);

}  // namespace sonarik
