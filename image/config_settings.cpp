// The bytes of the configuration image that come from one setting each, or a small group.
#include <array>
#include <optional>
#include <span>

#include "core/cv_blocks.h"
#include "core/cv_catalogue.h"
#include "core/text.h"
#include "image/config_layout.h"
#include "image/config_steps.h"

namespace sonarik {
namespace {

// A list position mapped to the byte the module expects; positions the list lacks give 0.
long long mapped(const ImageBytes& out, int cv, std::span<const int> bytes) {
  const long long index = whole_number(out.settings().value(cv), cv, Reading::Lenient);
  return index >= 0 && index < static_cast<long long>(bytes.size()) ? bytes[index] : 0;
}

// Slider speeds: the top four positions of the slider are spread out for faster servos.
double servo_speed(double value, std::span<const int> topFour) {
  const long long v = round_half_even(value);
  return v >= 17 && v <= 20 ? topFour[20 - v] : value;
}
constexpr std::array<int, 4> kServoSpeedTop = {30, 25, 20, 18};
constexpr std::array<int, 4> kIrServoSpeedTop = {50, 40, 30, 20};

// Five servo positions in microseconds from every second setting, as 16-bit words.
void put_positions(ImageBytes& out, int firstCv, int count, double factor) {
  for (int i = 0; i < count; ++i) {
    const int cv = firstCv + 2 * i;
    out.put_word(
        cv, round_half_even(whole_number(out.settings().value(cv), cv, Reading::Lenient) * factor));
  }
}

}  // namespace

void write_driving_thresholds(ImageBytes& out) {
  // The lists start at one stage.
  for (int cv = 14; cv <= 15; ++cv)
    out.put(cv, whole_number(out.settings().value(cv), cv, Reading::Lenient) + 1);
}

void write_driving_sound_2(ImageBytes& out) {
  const CvSettings& s = out.settings();
  const long long change = whole_number(s.value(47), 47, Reading::Strict);
  out.put_number(47, change >= 0 ? 100.0 + change : 100.0 + 1.5 * change);
  out.put_number(96, s.value(96) * 100, Reading::Strict);
  out.put(98, whole_number(s.value(98), 98, Reading::Strict) - 60);
}

void write_random_sounds(ImageBytes& out) {
  for (int cv = 108; cv <= 123; ++cv) {
    const double seconds = out.settings().value(cv);
    // Beyond a minute the byte counts in steps of five seconds.
    if (seconds > 60)
      out.put_number(cv, 60 + (seconds - 60) / 5);
    else
      out.copy(cv, Reading::Strict);
  }
}

void write_channel_thresholds(ImageBytes& out) {
  for (int channel = kFirstPropChannel; channel <= kLastPropChannel; ++channel) {
    const int base = channel_threshold_cv(channel);
    out.copy(base, Reading::Strict);
    out.copy(base + 1, Reading::Strict);
    // The upper two thresholds count down from the far end of the travel.
    for (int cv = base + 2; cv <= base + 3; ++cv)
      out.put(cv, 256 - whole_number(out.settings().value(cv), cv, Reading::Lenient));
  }
}

void write_effect_autostart_pin(ImageBytes& out) {
  static constexpr std::array<int, 3> kEffect = {8, 12, 18};
  out.put(124, mapped(out, 124, kEffect));
  out.put_word(126, whole_number(out.settings().value(126), 126, Reading::Lenient));
}

void write_light_sound_battery(ImageBytes& out, const Project& project) {
  const CvSettings& s = out.settings();
  // The module reads 0 seconds of brake-light afterglow as "use the default"; 1 is the shortest.
  const long long afterglow = whole_number(s.value(201), 201, Reading::Lenient);
  out.put(201, afterglow == 0 ? 1 : afterglow);
  // 255 would mean "never warm"; the module's longest warm start is 254.
  if (out.at(203) == 255) out.at(203) = 254;
  static constexpr std::array<int, 4> kFlicker = {255, 12, 10, 8};
  out.put(209, mapped(out, 209, kFlicker));
  out.put_number(210, 100 + whole_number(s.value(210), 210, Reading::Lenient) * 120.0 / 100);
  static constexpr std::array<int, 7> kDynamicVolume = {0, 20, 35, 50, 60, 70, 80};
  out.put(211, mapped(out, 211, kDynamicVolume));
  // The module measures the battery in steps of this many volts.
  constexpr double kVoltsPerStep = 0.071554252;
  out.put_number(212, s.value(212) / kVoltsPerStep);
  out.put_number(213, s.value(213) / kVoltsPerStep);
  out.put(217, wav_player_title_count(project));
}

void write_servos(ImageBytes& out) {
  const CvSettings& s = out.settings();
  put_positions(out, 300, 5, 0.75);
  put_positions(out, 310, 5, 0.75);
  for (int cv = 320; cv <= 321; ++cv) out.put_number(cv, servo_speed(s.value(cv), kServoSpeedTop));
  put_positions(out, 330, 3, 1);
  put_positions(out, 336, 3, 1);
  for (int cv = 342; cv <= 343; ++cv)
    out.put_number(cv, servo_speed(s.value(cv), kIrServoSpeedTop));
  put_positions(out, 660, 5, 0.75);
  put_positions(out, 670, 5, 0.75);
  for (int cv = 680; cv <= 681; ++cv) out.put_number(cv, servo_speed(s.value(cv), kServoSpeedTop));
}

void write_trigger_delays(ImageBytes& out) {
  for (int cv = 480; cv <= 487; ++cv) out.put_number(cv, out.settings().value(cv) / 10);
}

void write_expansion_module(ImageBytes& out) {
  const long long outputs = whole_number(out.settings().value(700), 700, Reading::Lenient);
  out.put(700, outputs & 0xFF);
  out.put(701, (outputs >> 8) & 0x03);
}

void write_light_switch(ImageBytes& out) {
  const CvSettings& s = out.settings();
  out.put(726, 6 - whole_number(s.value(726), 726, Reading::Lenient));
  out.put_signed(727, -whole_number(s.value(727), 727, Reading::Lenient), Reading::Lenient);
  for (int cv = 728; cv <= 748; cv += 2)
    out.put_word(cv, whole_number(s.value(cv), cv, Reading::Lenient));
  // Row 6 is what the light switch functions step through; without them the module must find
  // the row's default there.
  bool lightSwitchUsed = false;
  for (const CvRange& block : function_number_blocks())
    for (int cv = block.first; cv <= block.last; ++cv) {
      const long long function = whole_number(s.value(cv), cv, Reading::Lenient);
      lightSwitchUsed = lightSwitchUsed || function == 45 || function == 46;
    }
  if (!lightSwitchUsed) out.put_word(740, 448);
}

void write_throttle_curves(ImageBytes& out) {
  // A point of 0 would stop the motor at that stick position; the module expects at least 1.
  for (int cv = 750; cv <= 789; ++cv) {
    const long long point = whole_number(out.settings().value(cv), cv, Reading::Strict);
    out.put(cv, point == 0 ? 1 : point);
  }
}

void write_ir_servos_3_4(ImageBytes& out) {
  const CvSettings& s = out.settings();
  put_positions(out, 1090, 3, 1);
  put_positions(out, 1096, 3, 1);
  for (int cv = 1102; cv <= 1103; ++cv)
    out.put_number(cv, servo_speed(s.value(cv), kIrServoSpeedTop));
}

}  // namespace sonarik
