#include "image/config_layout.h"

#include <array>
#include <vector>

#include "core/cv_blocks.h"
#include "core/cv_catalogue.h"

namespace sonarik {
namespace {

// Sorted by first byte; bytes between entries are unused or named by their settings' rows.
constexpr LayoutEntry kLayout[] = {
    {0, 0, 2100},                                        // image marker (101)
    {1, 3, 2101},                                        // program version part {}
    {14, 14, 2102},                                      // forward driving stages
    {15, 15, 2103},                                      // reverse driving stages
    {16, 19, 2104, 1, 2},                                // forward stage boundary FG{} start
    {20, 23, 2105, 1, 2},                                // reverse stage boundary FG{} start
    {44, 44, 2106},                                      // throttle neutral position
    {45, 45, 2107},                                      // reverse stage 1 start
    {46, 46, 2108},                                      // forward stage 1 start
    {47, 47, 2109},                                      // driving sound pitch change
    {50, 81, 2110, 1, 0},                                // multiswitch 1 position byte {}
    {82, 89, 2111},                                      // multiswitch 1 timing {}
    {90, 90, 2112},                                      // multiswitch 1 type code
    {96, 96, 2113},                                      // driving sound 2 neutral (x 10 us)
    {98, 98, 2114},                                      // driving sound 2 maximum speed - 60
    {108, 123, 2115, 2, 1, kMinimumTime, kMaximumTime},  // random sound {}
    {124, 124, 2116},                                    // incandescent effect
    {125, 125, 2117},                                    // autostart function
    {126, 127, 2118},                                    // Bluetooth PIN
    {130, 141, 2119},                                    // Prop #2..#4 threshold {}
    {201, 201, 2120},                                    // brake light afterglow
    {209, 209, 2121},                                    // light flicker at start
    {210, 210, 2122},                                    // total volume
    {211, 211, 2123},                                    // dynamic driving sound volume
    {212, 212, 2124},                                    // low battery threshold
    {213, 213, 2125},                                    // battery charge threshold
    {217, 217, 2126},                                    // WAV player titles
    {220, 255, 2127},                                    // Prop #2..#4 function {}
    {270, 284, 2128},                                    // adapter position A row {}
    {285, 299, 2129},                                    // adapter position D row {}
    {300, 309, 2130, 2, 0},                              // servo 1 position word {}
    {310, 319, 2131, 2, 0},                              // servo 2 position word {}
    {320, 321, 2132},                                    // servo {} speed
    {330, 335, 2133, 2, 0},                              // infrared servo 1 position word {}
    {336, 341, 2134, 2, 0},                              // infrared servo 2 position word {}
    {342, 343, 2135},                                    // infrared servo {} speed
    {350, 353, 2136, 1, 0},                              // multiswitch 1 latching mask byte {}
    {354, 357, 2137, 1, 0},                              // multiswitch 2 latching mask byte {}
    {360, 391, 2138, 1, 0},                              // multiswitch 2 position byte {}
    {392, 399, 2139},                                    // multiswitch 2 timing {}
    {400, 400, 2140},                                    // multiswitch 2 type code
    {401, 402, 2141},                                    // servo sequence {} step count
    {410, 429, 2142, 2},                                 // servo sequence 1 step {} position
    {430, 449, 2143, 2},                                 // servo sequence 2 step {} position
    {450, 459, 2144},                                    // servo sequence 1 step {} speed
    {460, 469, 2145},                                    // servo sequence 2 step {} speed
    {480, 485, 2146},                                    // trigger delay {}
    {486, 487, 2147},                                    // adapter trigger delay {}
    {488, 503, 2148},                                    // Prop #{} free
    {512, 583, 2149},                                    // Prop #5..#10 function {}
    {590, 613, 2150},                                    // Prop #5..#10 threshold {}
    {660, 669, 2151, 2, 0},                              // servo 3 position word {}
    {670, 679, 2152, 2, 0},                              // servo 4 position word {}
    {680, 681, 2132, 1, 3},                              // servo {} speed
    {700, 701, 2154},                                    // expansion module outputs byte {}
    {710, 721, 2155},                                    // multi-function field {}
    {726, 726, 2156},                                    // light switch steps up
    {727, 727, 2157},                                    // light switch steps down
    {728, 749, 2158, 2, 0},                              // light switch row {}
    {750, 759, 2159},                                    // throttle curve 1 forward point {}
    {760, 769, 2160},                                    // throttle curve 1 reverse point {}
    {770, 779, 2161},                                    // throttle curve 2 forward point {}
    {780, 789, 2162},                                    // throttle curve 2 reverse point {}
    {806, 877, 2163},                                    // Prop #11..#16 function {}
    {878, 901, 2164},                                    // Prop #11..#16 threshold {}
    {903, 950, 2165},                                    // pad 1 field {}
    {960, 1007, 2166},                                   // pad 2 field {}
    {1024, 1087, 2167},                                  // digital switch {}
    {1090, 1095, 2168, 2, 0},                            // infrared servo 3 position word {}
    {1096, 1101, 2169, 2, 0},                            // infrared servo 4 position word {}
    {1102, 1103, 2135, 1, 3},                            // infrared servo {} speed
    {1536, 1791, 2171, 1, 0},  // driving sound state of throttle position {}
    {1792, 2047, 2172, 1, 0},  // driving sound speed of throttle position {}
    {2050, 2375, 2173, 2},     // sound slot {} output mask
    {2378, 2703, 2174, 2},     // sound slot {} flags
};

// "{}" in a meaning stands for the item's number.
std::string with_item(std::string text, int item) {
  const size_t mark = text.find("{}");
  if (mark != std::string::npos) text.replace(mark, 2, std::to_string(item));
  return text;
}

}  // namespace

std::span<const CvRange> function_number_blocks() {
  static const std::vector<CvRange> blocks = [] {
    std::vector<CvRange> out;
    for (const PickerRun& run : picker_runs()) out.push_back({run.firstCv, run.last_cv()});
    return out;
  }();
  return blocks;
}

std::span<const LayoutEntry> config_layout() {
  return kLayout;
}

std::string cv_meaning(const LanguageTable& texts, int cv) {
  if (const CvEntry* row = find_cv(cv); row && row->explainText >= 0)
    return with_item(texts.text(row->explainText), cv - row->explainItemBase);
  for (const LayoutEntry& e : kLayout) {
    if (cv < e.first || cv > e.last) continue;
    const int offset = cv - e.first;
    std::string text = with_item(texts.text(e.meaning), e.firstItem + offset / e.itemSize);
    if (e.itemSize == 2) text += " " + texts.text(offset % 2 ? e.secondByte : e.firstByte);
    return text;
  }
  return texts.text(kUnusedByte);
}

}  // namespace sonarik
