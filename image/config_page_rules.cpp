#include "image/config_page_rules.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/cv_catalogue.h"
#include "core/cv_settings.h"
#include "core/text.h"
#include "image/chooser_rules.h"
#include "image/config_controls.h"
#include "image/config_rule_tables.h"
#include "image/diagram_rules.h"

namespace sonarik {

bool ControlSet::contains(const ControlId& id) const {
  if (!id.index) return false;
  for (const Range& range : ranges)
    if (id.name == range.name && *id.index >= range.first && *id.index <= range.last) return true;
  return false;
}

std::vector<ControlId> ControlSet::ids() const {
  std::vector<ControlId> out;
  for (const Range& range : ranges)
    for (int i = range.first; i <= range.last; ++i) out.push_back({range.name, i});
  return out;
}

namespace {

// cmb_servo_direkt(0..6): infrared servos 1, 2, servos 1, 2, infrared servos 3, 4, the motor.
constexpr std::array<int, kDirectServoCount> kDirectServoCvs = {344,  345,  322, 323,
                                                                1104, 1105, 1109};

const std::array<DirectServo, kDirectServoCount>& direct_servos() {
  static const std::array<DirectServo, kDirectServoCount> servos = {
      DirectServo{{},
                  {{7, 4}, {7, 6}, {475, 6}},
                  {{{"sli_ir_servo", 1, 2},
                    {"sli_ir_servo", 6, 6},
                    {"Label1", 91, 95},
                    {"lab_ir_servo", 1, 2}}}},
      DirectServo{{},
                  {{7, 5}, {7, 7}, {475, 7}},
                  {{{"sli_ir_servo", 4, 5},
                    {"sli_ir_servo", 7, 7},
                    {"Label1", 97, 101},
                    {"lab_ir_servo", 4, 5}}}},
      DirectServo{
          CvBit{9, 0},
          {{6, 4}, {6, 6}, {475, 4}},
          {{{"sli_servo", 1, 4}, {"sli_servo", 10, 10}, {"Label1", 74, 80}, {"lab_servo", 1, 4}}}},
      DirectServo{
          CvBit{9, 1},
          {{6, 5}, {6, 7}, {475, 5}},
          {{{"sli_servo", 6, 9}, {"sli_servo", 11, 11}, {"Label1", 83, 89}, {"lab_servo", 6, 9}}}},
      DirectServo{{},
                  {{478, 6}, {478, 4}, {478, 0}},
                  {{{"sli_ir_servo", 9, 10},
                    {"sli_ir_servo", 14, 14},
                    {"Label1", 286, 290},
                    {"lab_ir_servo", 9, 10}}}},
      DirectServo{{},
                  {{478, 7}, {478, 5}, {478, 1}},
                  {{{"sli_ir_servo", 12, 13},
                    {"sli_ir_servo", 15, 15},
                    {"Label1", 294, 298},
                    {"lab_ir_servo", 12, 13}}}},
      DirectServo{},
  };
  return servos;
}

constexpr std::array<BatteryPreset, 22> kBatteryPresets = {{
    {"LiPo 2S   7,4 V", "6,6", "6,4"},      {"LiPo 3S 11,1 V", "9,9", "9,6"},
    {"LiPo 4S 14,8 V", "13,2", "12,8"},     {"NiCd / NiMh   6,0 V", "5,2", "5,0"},
    {"NiCd / NiMh   7,2 V", "6,2", "6,0"},  {"NiCd / NiMh   8,4 V", "7,2", "7,0"},
    {"NiCd / NiMh   9,6 V", "8,2", "8,0"},  {"NiCd / NiMh 10,8 V", "9,2", "9,0"},
    {"NiCd / NiMh 12,0 V", "10,2", "10,0"}, {"NiCd / NiMh 13,2 V", "11,2", "11,0"},
    {"NiCd / NiMh 14,4 V", "12,2", "12,0"}, {"NiCd / NiMh 15,6 V", "13,2", "13,0"},
    {"NiCd / NiMh 16,8 V", "14,2", "14,0"}, {"LiFe 2S   6,6 V", "5,0", "4,5"},
    {"LiFe 3S   9,9 V", "7,5", "6,6"},      {"LiFe 4S 13,2 V", "10,0", "8,8"},
    {"LiFe 5S 16,5 V", "12,5", "11,0"},     {"Pb   6,0 V", "5,2", "5,0"},
    {"Pb 12,0 V", "10,4", "10,0"},          {"LiIon 2S   7,4 V", "5,2", "4,8"},
    {"LiIon 3S 11,1 V", "7,8", "7,2"},      {"LiIon 4S 14,8 V", "10,4", "9,6"},
}};

}  // namespace

int direct_servo_cv(int servo) {
  return kDirectServoCvs.at(servo);
}

int direct_servo_of(int cv) {
  for (int k = 0; k < kDirectServoCount; ++k)
    if (kDirectServoCvs[k] == cv) return k;
  return -1;
}

const DirectServo& direct_servo(int servo) {
  return direct_servos().at(servo);
}

bool extra_channels(const CvSettings& cv) {
  return cv.bit(476, 1) || cv.bit(476, 2) || cv.bit(477, 5);
}

int list_row_count(const CvSettings& cv, const ControlId& list) {
  const ControlSpec* controlSpec = control_spec(list);
  if (!controlSpec) return 0;
  const int setting = controlSpec->cv;
  // A channel list: its rows before channel 1, then the channels there are.
  if (const ChannelRoleRow* role = channel_role_of(setting, -1))
    return role->firstChannelRow +
           (role->busChannels && extra_channels(cv) ? kChannelsWithBus : kChannelsWithoutBus);
  if (setting == kMultiswitch1TypeCv || setting == kMultiswitch2TypeCv)
    return kManualMultiswitchRow + 1;
  if (pad_of_type_cv(setting) >= 0) return 2;
  // Every other list is as long as the catalogue's list of its setting.
  const CvEntry* entry = find_cv(setting);
  return entry ? entry->listSize : 0;
}

int multiswitch_pictures(int typeRow) {
  switch (typeRow) {
    case 4:
    case 9:
    case kManualMultiswitchRow:
      return 24;
    case 5:
      return 12;
    case 11:
      return 20;
    default:
      return typeRow >= 0 && typeRow < kManualMultiswitchRow ? 16 : 0;
  }
}

std::optional<MultiswitchPosition> multiswitch_position_of(const ControlId& id) {
  if (!id.index) return std::nullopt;
  struct Family {
    std::string_view name;  // compared by length first: this runs for every control
    int switchNumber;
    int first;
  };
  static constexpr Family kFamilies[] = {
      {"pic_nautic", 1, 0},         {"Label4", 1, 0},
      {"chk_nautic_memory", 1, 0},  {"uctr_funktion", 1, kFirstMultiswitch1Picker},
      {"pic_nautic2", 2, 0},        {"Label6", 2, 0},
      {"chk_nautic2_memory", 2, 0}, {"uctr_funktion", 2, kFirstMultiswitch2Picker},
  };
  for (const Family& family : kFamilies) {
    const int position = *id.index - family.first;
    if (id.name == family.name && position >= 0 && position < kMultiswitchPositions)
      return MultiswitchPosition{family.switchNumber, position};
  }
  return std::nullopt;
}

int pad_type_cv(int pad) {
  return pad == 0 ? 902 : 959;
}

int pad_of_type_cv(int cv) {
  for (int pad = 0; pad < 2; ++pad)
    if (pad_type_cv(pad) == cv) return pad;
  return -1;
}

const ControlSet& pad_hidden_controls(int pad) {
  static const std::array<ControlSet, 2> hidden = {
      ControlSet{{{"uctr_funktion", 288, 288},
                  {"uctr_funktion", 300, 300},
                  {"uctr_funktion", 312, 312},
                  {"uctr_funktion", 324, 324},
                  {"Line1", 21, 22}}},
      ControlSet{{{"uctr_funktion", 400, 400},
                  {"uctr_funktion", 412, 412},
                  {"uctr_funktion", 424, 424},
                  {"uctr_funktion", 436, 436},
                  {"Line1", 69, 70}}},
  };
  return hidden.at(pad);
}

bool light_switch_row_shown(const CvSettings& cv, int row) {
  // Rows are positions 6 .. -4; the lists choose the highest ("6" .. "0") and the lowest
  // ("0" .. "-4") position in use.
  return row >= cv.integer(kHighestLightSwitchPositionCv) &&
         row <= 6 + cv.integer(kLowestLightSwitchPositionCv);
}

std::string slider_label_text(int micros, char decimalMark) {
  return format_fixed(micros / 1000.0, 3, decimalMark) + " ms";
}

std::span<const BatteryPreset> battery_presets() {
  return kBatteryPresets;
}

std::optional<BatteryPreset> battery_preset(int row) {
  if (row < 1 || row > static_cast<int>(kBatteryPresets.size())) return std::nullopt;
  return kBatteryPresets[row - 1];
}

void distribute_forward_stages(CvSettings& cv, int stages) {
  const double neutral = cv.value(kNeutralCv);
  for (int j = 0; j < kStageBoundaries; ++j)
    cv.set(kFirstForwardBoundaryCv + j,
           j < stages - 1 ? std::floor(neutral + (255 - neutral) / stages * (j + 1)) : 255);
}

void distribute_reverse_stages(CvSettings& cv, int stages) {
  const double neutral = cv.value(kNeutralCv);
  for (int j = 0; j < kStageBoundaries; ++j)
    cv.set(kFirstReverseBoundaryCv + j,
           j < stages - 1 ? std::floor(neutral - neutral / stages * (j + 1)) : 0);
}

}  // namespace sonarik
