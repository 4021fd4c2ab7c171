// The tables behind the configuration page's rules: which controls a servo's direct control
// disables, how many switch pictures a multiswitch type has, what a control pad type hides,
// which light switch rows are in use, the battery presets and the stage boundaries. The edit
// run and the state derivation both read them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/chooser_rules.h"
#include "image/config_edit.h"

namespace sonarik {

class CvSettings;

// A few controls, named by family and index ranges.
struct ControlSet {
  struct Range {
    const char* name;
    int first, last;
  };
  std::vector<Range> ranges;
  bool contains(const ControlId& id) const;
  std::vector<ControlId> ids() const;
};

// Lists whose rows the rules read or change.
inline constexpr int kBatteryCv = 48;
inline constexpr int kMultiswitch1TypeCv = 90, kMultiswitch2TypeCv = 400;
inline constexpr int kHighestLightSwitchPositionCv = 726, kLowestLightSwitchPositionCv = 727;
inline constexpr int kSecondDrivingSoundChannelCv = 95;
inline constexpr int kExpansionMotorChannelCvs[] = {693, 694};

// Servos with a direct control list cmb_servo_direkt(k), k = 0..6.
inline constexpr int kDirectServoCount = 7;
int direct_servo_cv(int servo);
// The servo whose direct control list is setting `cv`, or -1.
int direct_servo_of(int cv);
// What does not apply while servo k follows a channel: its check boxes (unchecked when a channel
// is chosen, and disabled), the sequence box of servos 2 and 3 (unchecked, first, but left
// enabled), and its sliders and their labels (disabled).
struct DirectServo {
  std::optional<CvBit> sequenceBox;
  std::vector<CvBit> boxes;
  ControlSet sliders;
};
const DirectServo& direct_servo(int servo);

// The expansion module's channel boxes chk_cv700(k): box k takes channel k + 1.
inline constexpr int kExpansionChannelBoxes = 10;

// Channels 7..16 exist while a serial bus (S-BUS, SUMD or i-BUS) is on.
bool extra_channels(const CvSettings& cv);
// Rows of a list for the project as it stands (channel lists shrink without channels 7..16).
int list_row_count(const CvSettings& cv, const ControlId& list);

// Switch pictures shown for a multiswitch type row; the manual type shows its own frame.
inline constexpr int kManualMultiswitchRow = 13;
int multiswitch_pictures(int typeRow);

// The position (0..23) of multiswitch 1 or 2 that a control belongs to: its switch picture
// pic_nautic(i) / pic_nautic2(i), its label Label4(i) / Label6(i), its picker and its memory
// box. Nothing for any other control.
struct MultiswitchPosition {
  int switchNumber = 1;
  int position = 0;
};
std::optional<MultiswitchPosition> multiswitch_position_of(const ControlId& id);

// Control pads: type row 0 hides four pickers and two lines of the pad.
int pad_type_cv(int pad);
// The pad whose type list is setting `cv`, or -1.
int pad_of_type_cv(int cv);
const ControlSet& pad_hidden_controls(int pad);

// The light switch grid tab_ls: 11 rows (positions 6 .. -4), a name column and 13 light columns.
inline constexpr int kLightSwitchRows = 11;
inline constexpr int kLightSwitchColumns = 14;
bool light_switch_row_shown(const CvSettings& cv, int row);

// "1,500 ms": a servo position in microseconds as its label shows it.
std::string slider_label_text(int micros, char decimalMark);

// Battery list row -> the texts of fields 213 and 212; nothing for row 0 (own values).
struct BatteryPreset {
  const char* name;  // the battery list's row
  const char* charge;
  const char* undervoltage;
};
// The presets in the order of the battery list's rows 1..22.
std::span<const BatteryPreset> battery_presets();
std::optional<BatteryPreset> battery_preset(int row);

// Driving stage boundaries for `stages` stages (1..5) around the neutral point CV044.
void distribute_forward_stages(CvSettings& cv, int stages);
void distribute_reverse_stages(CvSettings& cv, int stages);

}  // namespace sonarik
