#include "core/config_list_rows.h"

#include "core/language_table.h"

namespace sonarik {
namespace {

constexpr int kChannels = 16;

std::vector<std::string> channel_rows(std::vector<std::string> rows) {
  for (int c = 1; c <= kChannels; ++c) rows.push_back("Prop #" + std::to_string(c));
  return rows;
}

}  // namespace

std::vector<std::string> list_rows(const LanguageTable& texts, ListRows rows) {
  switch (rows) {
    case ListRows::None:
      return {};
    case ListRows::StageCounts:
      return {"1", "2", "3", "4", "5"};
    case ListRows::Channels:
      return channel_rows({"-"});
    case ListRows::ServoSources:
      return channel_rows({"-", texts.text(111), texts.text(15)});
    case ListRows::Brightness: {
      std::vector<std::string> out;
      for (int p = 0; p <= 100; p += 2) out.push_back(std::to_string(p) + "%");
      return out;
    }
    case ListRows::Batteries:
      return {texts.text(674),       "LiPo 2S   7,4 V",     "LiPo 3S 11,1 V",
              "LiPo 4S 14,8 V",      "NiCd / NiMh   6,0 V", "NiCd / NiMh   7,2 V",
              "NiCd / NiMh   8,4 V", "NiCd / NiMh   9,6 V", "NiCd / NiMh 10,8 V",
              "NiCd / NiMh 12,0 V",  "NiCd / NiMh 13,2 V",  "NiCd / NiMh 14,4 V",
              "NiCd / NiMh 15,6 V",  "NiCd / NiMh 16,8 V",  "LiFe 2S   6,6 V",
              "LiFe 3S   9,9 V",     "LiFe 4S 13,2 V",      "LiFe 5S 16,5 V",
              "Pb   6,0 V",          "Pb 12,0 V",           "LiIon 2S   7,4 V",
              "LiIon 3S 11,1 V",     "LiIon 4S 14,8 V"};
    case ListRows::Flicker:
      return {texts.text(105), texts.text(106), texts.text(107), texts.text(108)};
    case ListRows::BulbEffect:
      return {texts.text(106), texts.text(107), texts.text(108)};
    case ListRows::VolumeReduction:
      return {texts.text(78), "20%", "35%", "50%", "60%", "70%", "80%"};
    case ListRows::MultiswitchTypes:
      return {"Holvrek 9310, Multikanal",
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
              texts.text(39)};
    case ListRows::LightLevelsUp:
      return {"6", "5", "4", "3", "2", "1", "0"};
    case ListRows::LightLevelsDown:
      return {"0", "-1", "-2", "-3", "-4"};
    case ListRows::SerialBus: {
      std::vector<std::string> out = {"-"};
      for (int k = 1; k <= 16; ++k)
        out.push_back("S-BUS / SUMD " + texts.text(226) + " " + std::to_string(k));
      return out;
    }
    case ListRows::PadTypes:
      return {"Kraftwerk Licht und Sound Steuerpad"};
  }
  return {};
}

}  // namespace sonarik
