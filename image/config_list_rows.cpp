// The rows of the configuration page's lists. The channel lists grow with channels 7..16, so
// their rows follow the project.
#include <array>

#include "core/cv_settings.h"
#include "core/language_table.h"
#include "image/config_edit.h"
#include "image/config_page_rules.h"

namespace sonarik {
namespace {

// Multiswitch decoders by their names; the last row is the manual setting (a language text).
constexpr std::array<const char*, kManualMultiswitchRow> kMultiswitchRows = {
    "Holvrek 9310, Multikanal",
    "Robbe 8084, 8101, 8413, F1511",
    "Kadrix XQL-16-R",
    "Kadrix XQL-16-G",
    "Kadrix XQL-24-G",
    "Mergen/CP 12-K Multiswitch",
    "Mergen/CP 16-K Multiswitch",
    "Kadrix ZNK-16-R",
    "Kadrix ZNK-16-G",
    "Kadrix ZNK-24-G",
    "HPX-8-C für CARSON 14-Ch",
    "HPX-10-C für CARSON 14-Ch",
    "HPX-8-C-LCD für CARSON 14-Ch",
};

// The only control pad the module knows; its name is the product's and stays untranslated.
constexpr const char* kPadTypeRow = "Kraftwerk Licht und Sound Steuerpad";
// Dynamic driving-sound volume: how far the volume drops, row 0 being "off".
constexpr std::array<const char*, 6> kVolumeReductionRows = {"20%", "35%", "50%",
                                                             "60%", "70%", "80%"};

constexpr int kManualSettingText = 39, kCustomBatteryText = 674, kChannelText = 226;
constexpr int kVolumeReductionOffText = 78;
constexpr int kServoSpeedSourceText = 111, kSteeringSourceText = 15;

void add_channels(std::vector<std::string>& rows, int count) {
  for (int c = 1; c <= count; ++c) rows.push_back("Prop #" + std::to_string(c));
}

}  // namespace

std::vector<std::string> list_rows(const LanguageTable& texts, const CvSettings& cv,
                                   const ControlId& id) {
  const std::string& name = id.name;
  std::vector<std::string> rows;
  const int channels = list_row_count(cv, id) - 1;
  if (name == "cmb_prop_volume" || name == "cmb_fahrsound_2" || name == "cmb_zrb_motor") {
    rows.push_back("-");
    add_channels(rows, channels);
  } else if (name == "cmb_servo_direkt") {
    rows = {"-", texts.text(kServoSpeedSourceText), texts.text(kSteeringSourceText)};
    add_channels(rows, channels - 2);
  } else if (name == "cmb_sbus") {
    rows.push_back("-");
    for (int m = 1; m <= 16; ++m)
      rows.push_back("S-BUS / SUMD " + texts.text(kChannelText) + " " + std::to_string(m));
  } else if (name == "cmb_akku") {
    rows.push_back(texts.text(kCustomBatteryText));
    for (const BatteryPreset& preset : battery_presets()) rows.push_back(preset.name);
  } else if (name == "cmb_nautic_typ" || name == "cmb_nautic2_typ") {
    rows.assign(kMultiswitchRows.begin(), kMultiswitchRows.end());
    rows.push_back(texts.text(kManualSettingText));
  } else if (name == "cmb_pwm") {
    for (int percent = 0; percent <= 100; percent += 2)
      rows.push_back(std::to_string(percent) + "%");
  } else if (name == "cmb_lichtschalter") {
    const int first = id.index == 0 ? 6 : 0;
    for (int row = 0; row < list_row_count(cv, id); ++row)
      rows.push_back(std::to_string(first - row));
  } else if (name == "cmb_lichtflackern") {
    for (int text : {105, 106, 107, 108}) rows.push_back(texts.text(text));
  } else if (name == "cmb_gluehlampeneffekt") {
    for (int text : {106, 107, 108}) rows.push_back(texts.text(text));
  } else if (name == "cmb_lautstaerkereduzierung") {
    rows.push_back(texts.text(kVolumeReductionOffText));
    rows.insert(rows.end(), kVolumeReductionRows.begin(), kVolumeReductionRows.end());
  } else if (name == "cmb_fg_vw" || name == "cmb_fg_rw") {
    for (int stages = 1; stages <= list_row_count(cv, id); ++stages)
      rows.push_back(std::to_string(stages));
  } else if (name == "cmb_pad_typ") {
    rows.push_back(kPadTypeRow);
  }
  return rows;
}

}  // namespace sonarik
