/*
 * Checks how a fixed-size diagnosis frame is parsed and decoded into the texts and flags shown for
 * each value. Each test builds a zeroed frame with chosen bytes at chosen offsets, parses it with
 * parse_diagnosis_frame and passes it to a DiagnosisDecoder with a decimal mark and a test-mode
 * switch. The decoder keeps state between calls: the current reading is averaged over successive
 * frames, and a multiswitch read asked for with request_nautic_read is served by the next decode.
 * Tests that need none of that state use a fresh decoder per frame.
 */
#include "link/diagnosis_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace sonarik {
namespace {

using Bytes = std::vector<std::pair<size_t, std::vector<int>>>;

// Every offset plus its value count must stay inside kDiagnosisFrameSize. Values are cast to char,
// so 0xFF lands as byte 255, and multi-byte values are written in the order listed, which the
// cases use high byte first.
std::string frame_with(const Bytes& bytes) {
  std::string frame(kDiagnosisFrameSize, '\0');
  frame[0] = 0x02;
  for (const auto& [offset, values] : bytes)
    for (size_t i = 0; i < values.size(); ++i) frame[offset + i] = static_cast<char>(values[i]);
  return frame;
}

// Dereferencing the parse result holds here because frame_with always builds a full-size frame.
DiagnosisDisplay decoded(const Bytes& bytes, bool testMode = false) {
  DiagnosisDecoder decoder;
  return decoder.decode(*parse_diagnosis_frame(frame_with(bytes)), ',', testMode);
}

// One row of the table: the bytes to set, a selector that picks one display field, and the text it
// must show.
struct TextCase {
  const char* what;
  Bytes bytes;
  std::function<std::string(const DiagnosisDisplay&)> shown;
  std::string expected;
};

// Two-byte values are signed: 0xFFFE is -2 and 0xFC18 is -1000. Pulses count 750 per millisecond,
// so 0x0465 = 1125 reads 1,500 ms and fills the bar to 50; the bar runs from 1 ms at 0 to 2 ms at
// 100 and clamps outside, as 0x0100 and 0x07D0 show. Battery and threshold share 56 counts per
// volt. Motor PWM is in tenths of a percent, so 0xFF9C = -100 gives -10,0 %. Byte 98 = 299 shows
// as 299 with a positive motor target but as -300 with a negative one.
TEST(DiagnosisFrame, ShowsEachValueAsTheWindowDoes) {
  // clang-format off
  const std::vector<TextCase> cases = {
      {"channel 1 position", {{17, {0xFF, 0xFE}}}, [](auto& d) { return d.channels[0].position; }, "-2"},
      {"motor target", {{96, {0xFC, 0x18}}, {98, {0x01, 0x2B}}}, [](auto& d) { return d.motorTarget; }, "-1000"},
      {"motor actual in reverse", {{96, {0xFC, 0x18}}, {98, {0x01, 0x2B}}}, [](auto& d) { return d.motorActual; }, "-300"},
      {"motor actual forward", {{96, {0x03, 0xE8}}, {98, {0x01, 0x2B}}}, [](auto& d) { return d.motorActual; }, "299"},
      {"motor PWM", {{100, {0xFF, 0x9C}}}, [](auto& d) { return d.motorPwm; }, "-10,0 %"},
      {"brake PWM negative", {{102, {0xFF, 0x9B}}}, [](auto& d) { return d.brakePwm; }, "-5,0 %"},
      {"brake PWM positive", {{102, {0x00, 0x64}}}, [](auto& d) { return d.brakePwm; }, "5,0 %"},
      {"temperature", {{60, {0x02, 0xD6}}}, [](auto& d) { return d.temperature; }, "16\u00B0 C"},
      {"channel 1 pulse text", {{5, {0x04, 0x65}}}, [](auto& d) { return d.channels[0].bar.text; }, "1,500 ms"},
      {"channel 1 pulse bar", {{5, {0x04, 0x65}}}, [](auto& d) { return std::to_string(d.channels[0].bar.percent); }, "50"},
      {"pulse bar below 1 ms", {{7, {0x01, 0x00}}}, [](auto& d) { return std::to_string(d.channels[1].bar.percent); }, "0"},
      {"pulse bar above 2 ms", {{7, {0x07, 0xD0}}}, [](auto& d) { return std::to_string(d.channels[1].bar.percent); }, "100"},
      {"channel 2 neutral", {{27, {0x04, 0x65}}}, [](auto& d) { return d.channels[1].neutral; }, "1,500 ms"},
      {"channel 3 position", {{21, {0x9C}}}, [](auto& d) { return d.channels[2].position; }, "-100"},
      {"channel 2 state", {{37, {2}}}, [](auto& d) { return *d.channels[1].state; }, "B"},
      {"channel 1 state", {{36, {3}}}, [](auto& d) { return *d.channels[0].state; }, "N"},
      {"channel 1 tool tip", {{42, {0x05, 0xDC}}, {44, {0x02, 0xEE}}}, [](auto& d) { return *d.channels[0].neutralToolTip; }, "1,000 - 2,000 ms"},
      {"channel 3 number instead of state", {{162, {0x40}}, {38, {7}}}, [](auto& d) { return *d.channels[2].state; }, "7"},
      {"channel 3 tool tip", {{162, {0x40}}, {234, {0x04, 0x65, 0x05, 0xDC}}}, [](auto& d) { return *d.channels[2].neutralToolTip; }, "1,500 / 2,000 ms"},
      {"channel 4 number instead of state", {{162, {0x80}}, {39, {12}}}, [](auto& d) { return *d.channels[3].state; }, "12"},
      {"channel 9 position", {{162, {0x02}}, {187, {0x0A}}}, [](auto& d) { return d.channels[8].position; }, "10"},
      {"channel 16 state", {{163, {0x20}}, {224, {4}}}, [](auto& d) { return *d.channels[15].state; }, "D"},
      {"firmware", {{1, {'1', '4', '0', 'a'}}}, [](auto& d) { return d.firmware; }, "1.40a"},
      {"potentiometer", {{62, {0x02, 0xA8}}}, [](auto& d) { return d.potentiometer; }, "100 %"},
      {"battery", {{64, {0x02, 0xA0}}}, [](auto& d) { return d.battery; }, "12,0 V"},
      {"battery threshold", {{116, {0x02, 0x30}}}, [](auto& d) { return d.batteryThreshold; }, "10,0 V"},
      {"software volume", {{67, {160}}}, [](auto& d) { return d.softwareVolume; }, "50 %"},
      {"second speed below 128", {{72, {100}}}, [](auto& d) { return d.speed2; }, "100"},
      {"second speed from 128", {{72, {200}}}, [](auto& d) { return d.speed2; }, "55"},
      {"driving-sound table position", {{70, {33}}}, [](auto& d) { return d.drivingTablePosition; }, "33"},
      {"sound of channel 4", {{77, {161}}}, [](auto& d) { return d.sounds[3]; }, "161"},
      {"motor voltage", {{94, {0x01, 0x00}}}, [](auto& d) { return d.motorVoltage; }, "256"},
      {"error code", {{115, {7}}}, [](auto& d) { return d.errorCode; }, "7"},
      {"light module motor", {{246, {0xFB}}}, [](auto& d) { return d.lightModuleMotor; }, "-5"},
      {"light module servo 4", {{244, {0x05, 0xDC}}}, [](auto& d) { return d.servos[6].text; }, "2,000 ms"},
  };
  // clang-format on
  for (const TextCase& c : cases) EXPECT_EQ(c.shown(decoded(c.bytes)), c.expected) << c.what;
}

// State byte 9 is not a known state for channel 2, so no label is given and it is hidden; bit 0x01
// of byte 162 alone makes the state of channel 3 visible.
TEST(DiagnosisFrame, UnknownStateLeavesTheLabelAndFlagsChangeVisibility) {
  const DiagnosisDisplay d = decoded({{37, {9}}, {162, {0x01}}});
  EXPECT_FALSE(d.channels[1].state.has_value());
  EXPECT_FALSE(d.channels[1].stateVisible);
  EXPECT_TRUE(d.channels[2].stateVisible);
}

// Channels at index 6 up to kDiagnosisChannelCount - 1 are enabled by bit 0x02 or 0x04 of byte 162
// or bit 0x20 of byte 163. Without any of them their state is an empty string, not an absent one.
TEST(DiagnosisFrame, ChannelsSevenToSixteenOnlyWhenTheModuleHasThem) {
  for (const auto& [flags, present] :
       {std::pair{Bytes{}, false}, std::pair{Bytes{{162, {0x02}}}, true},
        std::pair{Bytes{{162, {0x04}}}, true}, std::pair{Bytes{{163, {0x20}}}, true}}) {
    const DiagnosisDisplay d = decoded(flags);
    for (int k = 6; k < kDiagnosisChannelCount; ++k) {
      EXPECT_EQ(d.channels[k].enabled, present) << k;
      if (!present) {
        EXPECT_EQ(d.channels[k].state, std::optional<std::string>(""));
      }
    }
  }
}

TEST(DiagnosisFrame, OutputsAndMotorFlags) {
  // Byte 78 = 1 switches on output 1 alone, byte 93 = 255 includes output 16, and byte 114 =
  // 0b1010 sets motor flags 1 and 3, counting from bit 0.
  const DiagnosisDisplay d = decoded({{78, {1}}, {93, {255}}, {114, {0b1010}}});
  EXPECT_TRUE(d.outputs[0]);
  EXPECT_FALSE(d.outputs[1]);
  EXPECT_TRUE(d.outputs[15]);
  EXPECT_EQ(d.motorFlags, (std::array<bool, 4>{false, true, false, true}));
}

TEST(DiagnosisFrame, CurrentAveragesTwentySamplesAndJumpsOnOverload) {
  struct Case {
    const char* what;
    Bytes bytes;
    int frames;
    bool testMode;
    std::string expected;
  };
  // The average runs over 20 samples and divides by twenty from the first frame on. Twenty frames
  // of sample 10 give 1,47 A, and one frame gives about 1,47 / 20 = 0,07 A. With all outputs off
  // the reading is 0,00 A unless byte 115 holds an error code. A single sample of 30 shows 5,50 A
  // at once, and test mode shows the sample without averaging.
  const std::vector<Case> cases = {
      {"samples of 10 with output 1 on", {{66, {10}}, {78, {1}}}, 20, false, "1,47 A"},
      {"first sample of 10 averaged", {{66, {10}}, {78, {1}}}, 1, false, "0,07 A"},
      {"outputs off, no error", {{66, {10}}}, 20, false, "0,00 A"},
      {"outputs off with an error", {{66, {10}}, {115, {3}}}, 20, false, "1,47 A"},
      {"a single overload sample", {{66, {30}}}, 1, false, "5,50 A"},
      {"test mode shows the sample", {{66, {10}}}, 1, true, "1,47 A"},
  };
  for (const Case& c : cases) {
    // A fresh decoder per case keeps the averaged samples of one case out of the next.
    DiagnosisDecoder decoder;
    const DiagnosisFrame frame = *parse_diagnosis_frame(frame_with(c.bytes));
    DiagnosisDisplay d;
    // The same frame is decoded c.frames times to fill the average.
    for (int i = 0; i < c.frames; ++i) d = decoder.decode(frame, ',', c.testMode);
    EXPECT_EQ(d.current, c.expected) << c.what;
  }
}

TEST(DiagnosisFrame, MultiswitchTextOnlyOnRequestInNauticMode) {
  // Byte 151 bit 0x10 sets the mode the test name calls nautic. Bytes 120 to 139 and 140 to 147
  // carry the values that appear in the text.
  Bytes bytes = {
      {151, {0x10}}, {120, {1, 2, 3}}, {139, {255}}, {140, {10, 11, 12, 13, 14, 15, 16, 17}}};
  DiagnosisDecoder decoder;
  const DiagnosisFrame frame = *parse_diagnosis_frame(frame_with(bytes));
  // Before any request there is no text and the frame flag is unset; the state of channel 3 is
  // hidden with an empty position, while channel 4 stays visible.
  const DiagnosisDisplay before = decoder.decode(frame, ',', false);
  EXPECT_FALSE(before.nautic.text.has_value());
  EXPECT_FALSE(before.nautic.frameEnabled.has_value());
  EXPECT_FALSE(before.channels[2].stateVisible);
  EXPECT_EQ(before.channels[2].position, "");
  EXPECT_TRUE(before.channels[3].stateVisible);

  decoder.request_nautic_read();
  // The text lists the twenty bytes from 120 to 139 as three-digit numbers, then four lines that
  // pair bytes 140 to 147 under S, O, U and B.
  const DiagnosisDisplay served = decoder.decode(frame, ',', false);
  EXPECT_EQ(*served.nautic.text,
            "001 002 003 000 000 000 000 000 000 000 000 000 000 000 000 000 000 000 000 255 \n\n"
            "S: 010 011 \nO: 012 013 \nU: 014 015 \nB: 016 017 ");
  EXPECT_EQ(served.nautic.frameEnabled, true);
  EXPECT_EQ(served.nautic.readButtonEnabled, true);
  // The request flag is cleared by the decode that served it.
  EXPECT_FALSE(decoder.nautic_read_requested());
}

TEST(DiagnosisFrame, SwitchStatesWithoutNauticMode) {
  // 64 switch bits come from bytes 226 to 233, low bit first, ten to a group. Byte 226 = 0x01 is
  // switch 1, byte 227 = 0x02 is switch 10, and byte 233 = 0x80 is switch 64, the last of the
  // final group of four. Byte 225 = 1 enables the frame without the read button.
  const DiagnosisDisplay d = decoded({{225, {1}}, {226, {0x01, 0x02}}, {233, {0x80}}});
  EXPECT_EQ(d.nautic.frameEnabled, true);
  EXPECT_EQ(d.nautic.readButtonEnabled, false);
  EXPECT_EQ(d.nautic.captionText, 643);
  const std::string& text = *d.nautic.text;
  EXPECT_EQ(text.substr(text.rfind('\n') + 1),
            "1000000001 0000000000 0000000000 0000000000 0000000000 0000000000 0001");
  // The text opens with a header row whose first label, "1-10", follows eight spaces.
  EXPECT_EQ(text.substr(0, 12), "        1-10");

  // With byte 225 zero and no nautic mode, the frame is disabled and no text is given.
  const DiagnosisDisplay none = decoded({});
  EXPECT_EQ(none.nautic.frameEnabled, false);
  EXPECT_FALSE(none.nautic.text.has_value());
}

TEST(DiagnosisFrame, ShortFrameIsNotDecoded) {
  // A frame one byte short of 256 is rejected, while a longer one is accepted.
  EXPECT_FALSE(parse_diagnosis_frame(std::string(255, '\x02')).has_value());
  EXPECT_TRUE(parse_diagnosis_frame(std::string(300, '\x02')).has_value());
}

TEST(DiagnosisFrame, PulseTextUsesTheDecimalMark) {
  // 1125 counts are 1.500 ms. The mark only changes the separator, and zero still shows three
  // decimals.
  EXPECT_EQ(pulse_text(1125, '.'), "1.500 ms");
  EXPECT_EQ(pulse_text(0, ','), "0,000 ms");
}

}  // namespace
}  // namespace sonarik
