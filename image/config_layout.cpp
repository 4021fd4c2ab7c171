#include "image/config_layout.h"

#include <array>
#include <vector>

#include "core/cv_blocks.h"

namespace sonarik {
namespace {

// Sorted by first byte; bytes between entries are unused.
constexpr LayoutEntry kLayout[] = {
    {0, 0, "image marker (101)"},
    {1, 3, "program version part {}"},
    {4, 9, "option bits, CV {}", 1, 4},
    {10, 10, "neutral dead band"},
    {11, 11, "stage hysteresis"},
    {12, 12, "threshold for slowing down"},
    {13, 13, "threshold for accelerating"},
    {14, 14, "forward driving stages"},
    {15, 15, "reverse driving stages"},
    {16, 19, "forward stage boundary FG{} start", 1, 2},
    {20, 23, "reverse stage boundary FG{} start", 1, 2},
    {44, 44, "throttle neutral position"},
    {45, 45, "reverse stage 1 start"},
    {46, 46, "forward stage 1 start"},
    {47, 47, "driving sound pitch change"},
    {50, 81, "multiswitch 1 position byte {}", 1, 0},
    {82, 89, "multiswitch 1 timing {}"},
    {90, 90, "multiswitch 1 type code"},
    {94, 94, "driving sound 2 switch-off time"},
    {95, 95, "driving sound 2 speed channel"},
    {96, 96, "driving sound 2 neutral (x 10 us)"},
    {97, 97, "driving sound 2 dead band"},
    {98, 98, "driving sound 2 maximum speed - 60"},
    {100, 107, "random sound {} conditions"},
    {108, 123, "random sound {}", 2, 1, " minimum time", " maximum time"},
    {124, 124, "incandescent effect"},
    {125, 125, "autostart function"},
    {126, 127, "Bluetooth PIN"},
    {130, 141, "Prop #2..#4 threshold {}"},
    {142, 142, "channel inversion Prop #1..#8"},
    {148, 148, "channel inversion Prop #9..#16"},
    {150, 161, "output {} type"},
    {162, 173, "output {} brightness"},
    {174, 185, "output {} option 1"},
    {186, 197, "output {} option 2"},
    {198, 198, "incandescent outputs 1..8"},
    {199, 199, "incandescent outputs 9..16"},
    {200, 200, "indicator automatic switch-off count"},
    {201, 201, "brake light afterglow"},
    {202, 202, "driving sound switch-off time"},
    {203, 203, "warm start time"},
    {204, 204, "brake sound threshold"},
    {205, 205, "brake light threshold"},
    {206, 206, "indicator on time"},
    {207, 207, "indicator off time"},
    {208, 208, "curve squeal threshold"},
    {209, 209, "light flicker at start"},
    {210, 210, "total volume"},
    {211, 211, "dynamic driving sound volume"},
    {212, 212, "low battery threshold"},
    {213, 213, "battery charge threshold"},
    {214, 214, "ship anchor automatic time"},
    {215, 215, "reduced driving sound volume"},
    {216, 216, "direct volume channel"},
    {217, 217, "WAV player titles"},
    {218, 218, "emergency brake light threshold"},
    {219, 219, "smoke fan run-on"},
    {220, 255, "Prop #2..#4 function {}"},
    {260, 267, "steering / indicator / battery repeat setting {}"},
    {270, 284, "adapter position A row {}"},
    {285, 299, "adapter position D row {}"},
    {300, 309, "servo 1 position word {}", 2, 0},
    {310, 319, "servo 2 position word {}", 2, 0},
    {320, 321, "servo {} speed"},
    {322, 323, "servo {} direct control channel"},
    {324, 325, "servo {} direct control travel"},
    {330, 335, "infrared servo 1 position word {}", 2, 0},
    {336, 341, "infrared servo 2 position word {}", 2, 0},
    {342, 343, "infrared servo {} speed"},
    {344, 345, "infrared servo {} direct control channel"},
    {346, 347, "infrared servo {} direct control travel"},
    {350, 353, "multiswitch 1 latching mask byte {}", 1, 0},
    {354, 357, "multiswitch 2 latching mask byte {}", 1, 0},
    {360, 391, "multiswitch 2 position byte {}", 1, 0},
    {392, 399, "multiswitch 2 timing {}"},
    {400, 400, "multiswitch 2 type code"},
    {401, 402, "servo sequence {} step count"},
    {410, 429, "servo sequence 1 step {} position", 2},
    {430, 449, "servo sequence 2 step {} position", 2},
    {450, 459, "servo sequence 1 step {} speed"},
    {460, 469, "servo sequence 2 step {} speed"},
    {470, 479, "option bits, CV {}", 1, 470},
    {480, 485, "trigger delay {}"},
    {486, 487, "adapter trigger delay {}"},
    {488, 503, "Prop #{} free"},
    {512, 583, "Prop #5..#10 function {}"},
    {590, 613, "Prop #5..#10 threshold {}"},
    {620, 623, "output {} type", 1, 13},
    {630, 633, "output {} brightness", 1, 13},
    {640, 643, "output {} option 1", 1, 13},
    {650, 653, "output {} option 2", 1, 13},
    {660, 669, "servo 3 position word {}", 2, 0},
    {670, 679, "servo 4 position word {}", 2, 0},
    {680, 681, "servo {} speed", 1, 3},
    {690, 698, "expansion module setting {}"},
    {700, 701, "expansion module outputs byte {}"},
    {710, 721, "multi-function field {}"},
    {726, 726, "light switch steps up"},
    {727, 727, "light switch steps down"},
    {728, 749, "light switch row {}", 2, 0},
    {750, 759, "throttle curve 1 forward point {}"},
    {760, 769, "throttle curve 1 reverse point {}"},
    {770, 779, "throttle curve 2 forward point {}"},
    {780, 789, "throttle curve 2 reverse point {}"},
    {790, 805, "serial bus channel for Prop #{}"},
    {806, 877, "Prop #11..#16 function {}"},
    {878, 901, "Prop #11..#16 threshold {}"},
    {902, 902, "pad 1 type"},
    {903, 950, "pad 1 field {}"},
    {959, 959, "pad 2 type"},
    {960, 1007, "pad 2 field {}"},
    {1024, 1087, "digital switch {}"},
    {1090, 1095, "infrared servo 3 position word {}", 2, 0},
    {1096, 1101, "infrared servo 4 position word {}", 2, 0},
    {1102, 1103, "infrared servo {} speed", 1, 3},
    {1104, 1105, "infrared servo {} direct control channel", 1, 3},
    {1106, 1107, "infrared servo {} direct control travel", 1, 3},
    {1108, 1108, "motor speed"},
    {1109, 1109, "motor direct control channel"},
    {1110, 1110, "motor direct control travel"},
    {1111, 1111, "light module type"},
    {1536, 1791, "driving sound state of throttle position {}", 1, 0},
    {1792, 2047, "driving sound speed of throttle position {}", 1, 0},
    {2050, 2375, "sound slot {} output mask", 2},
    {2378, 2703, "sound slot {} flags", 2},
};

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

std::string cv_meaning(int cv) {
  for (const LayoutEntry& e : kLayout) {
    if (cv < e.first || cv > e.last) continue;
    std::string text = e.meaning;
    const int offset = cv - e.first;
    const size_t mark = text.find("{}");
    if (mark != std::string::npos)
      text.replace(mark, 2, std::to_string(e.firstItem + offset / e.itemSize));
    if (e.itemSize == 2) text += offset % 2 ? e.secondByte : e.firstByte;
    return text;
  }
  return "unused";
}

}  // namespace sonarik
