#include "link/diagnosis_frame.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/codepage.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr double kBatteryVoltsPerStep = 0.017888563;
constexpr double kAmperesPerStep = 0.146627566;
constexpr int kPulseUnitsPerMs = 750;
// A sample this high is an overload: the display jumps to it instead of averaging it away.
constexpr int kCurrentJumpSample = 25;
constexpr const char* kSwitchHeading =
    "        1-10             11-20            21-30            31-40            41-50            "
    "51-60     61-64";
constexpr const char* kSwitchDigits =
    "1234567890 1234567890 1234567890 1234567890 1234567890 1234567890 1234";
constexpr int kSwitchCaptionText = 643;

// Reads the frame; every position used is below 256, which parse_diagnosis_frame guarantees.
class FrameReader {
 public:
  explicit FrameReader(std::string_view bytes) : bytes_(bytes) {}
  int u8(size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
  int s8(size_t offset) const { return static_cast<int8_t>(u8(offset)); }
  int u16(size_t offset) const { return u8(offset) * 256 + u8(offset + 1); }
  int s16(size_t offset) const { return static_cast<int16_t>(static_cast<uint16_t>(u16(offset))); }
  bool bit(size_t offset, int n) const { return (u8(offset) >> n) & 1; }

 private:
  std::string_view bytes_;
};

// Rounds halves away from zero, as the window's number formats do, and never shows "-0".
std::string rounded(double value, int decimals, char decimalMark) {
  const double scale = std::pow(10.0, decimals);
  return format_fixed(std::round(value * scale) / scale + 0.0, decimals, decimalMark);
}

std::string whole(double value) {
  return rounded(value, 0, '.');
}

std::string state_letter(int state) {
  static constexpr const char* kLetters[] = {"N", "A", "B", "C", "D"};
  return state >= 0 && state < 5 ? kLetters[state] : std::string();
}

std::string three_digits(int value) {
  return zero_pad(value, 3) + " ";
}

std::string tool_tip(const std::array<int, 2>& pulses, const char* separator, char mark) {
  return rounded(static_cast<double>(pulses[0]) / kPulseUnitsPerMs, 3, mark) + separator +
         rounded(static_cast<double>(pulses[1]) / kPulseUnitsPerMs, 3, mark) + " ms";
}

std::string percent_text(int magnitudeTimesScale, bool negative, int scale, char mark) {
  return (negative ? "-" : "") +
         rounded(static_cast<double>(magnitudeTimesScale) / scale, 1, mark) + " %";
}

void read_channels(const FrameReader& r, DiagnosisFrame& f) {
  for (int k = 0; k < 6; ++k) {
    ChannelValues& c = f.channels[k];
    c.pulse = r.u16(5 + 2 * k);
    c.position = k == 0 ? r.s16(17) : r.s8(19 + k);
    c.neutral = r.u16(25 + 2 * k);
    c.state = k == 0 ? 0 : r.u8(36 + k);
  }
  for (int m = 0; m < 10; ++m) {
    ChannelValues& c = f.channels[6 + m];
    c.pulse = r.u16(165 + 2 * m);
    c.position = r.s8(185 + m);
    c.neutral = r.u16(195 + 2 * m);
    c.state = r.u8(215 + m);
  }
  f.channel1Pulses = {r.u16(44), r.u16(42)};
  f.channel3Pulses = {r.u16(234), r.u16(236)};
  f.channel4Pulses = {r.u16(238), r.u16(240)};
  f.hideChannel2State = r.bit(162, 0);
  f.channel3Extra = r.bit(162, 6);
  f.channel4Extra = r.bit(162, 7);
  f.channels7To16 = r.bit(162, 1) || r.bit(162, 2) || r.bit(163, 5);
}

void read_motor(const FrameReader& r, DiagnosisFrame& f) {
  f.motorVoltage = r.u16(94);
  f.motorTarget = r.s16(96);
  f.motorActual = r.u16(98);
  f.motorPwm = r.s16(100);
  f.brakePwm = r.u16(102);
  f.motorFlags = r.u8(114) & 0x0F;
  f.lightModuleMotor = r.s8(246);
}

void read_multiswitch(const FrameReader& r, DiagnosisFrame& f) {
  for (int i = 0; i < 20; ++i) f.nauticChannels[i] = r.u8(120 + i);
  for (int i = 0; i < 8; ++i) f.nauticValues[i] = r.u8(140 + i);
  f.channel3Nautic = r.bit(151, 4);
  f.channel4Nautic = r.bit(154, 3);
  f.switchStatesPresent = r.u8(225) == 1;
  for (int i = 0; i < 64; ++i) f.switches[i] = r.bit(226 + i / 8, i % 8);
}

void show_channels(const DiagnosisFrame& f, char mark, DiagnosisDisplay& d) {
  for (int k = 0; k < kDiagnosisChannelCount; ++k) {
    const ChannelValues& c = f.channels[k];
    ChannelDisplay& out = d.channels[k];
    if (k >= 6 && !f.channels7To16) {
      out.enabled = false;
      out.state = "";
      continue;
    }
    out.bar = pulse_bar(c.pulse, mark);
    out.position = std::to_string(c.position);
    out.neutral = pulse_text(c.neutral, mark);
    out.state = k == 0 ? std::optional<std::string>("N") : std::nullopt;
    if (k > 0 && !state_letter(c.state).empty()) out.state = state_letter(c.state);
  }
  if (f.channel3Extra) {
    d.channels[2].state = std::to_string(f.channels[2].state);
    d.channels[2].neutralToolTip = tool_tip(f.channel3Pulses, " / ", mark);
  }
  if (f.channel4Extra) {
    d.channels[3].state = std::to_string(f.channels[3].state);
    d.channels[3].neutralToolTip = tool_tip(f.channel4Pulses, " / ", mark);
  }
  d.channels[1].stateVisible = !f.hideChannel2State;
  d.channels[0].neutralToolTip = tool_tip(f.channel1Pulses, " - ", mark);
}

void show_motor(const DiagnosisFrame& f, char mark, DiagnosisDisplay& d) {
  d.motorVoltage = std::to_string(f.motorVoltage);
  d.motorTarget = std::to_string(f.motorTarget);
  // The module sends the actual value of a reverse run one below its magnitude.
  d.motorActual =
      f.motorTarget < 0 ? "-" + std::to_string(f.motorActual + 1) : std::to_string(f.motorActual);
  d.motorPwm = percent_text(std::abs(f.motorPwm), f.motorPwm < 0, 10, mark);
  const bool brakeNegative = f.brakePwm >= 0x8000;
  d.brakePwm =
      percent_text(brakeNegative ? (~f.brakePwm & 0xFFFF) : f.brakePwm, brakeNegative, 20, mark);
  for (int bit = 0; bit < 4; ++bit) d.motorFlags[bit] = (f.motorFlags >> bit) & 1;
  d.lightModuleMotor = std::to_string(f.lightModuleMotor);
}

std::string nautic_text(const DiagnosisFrame& f) {
  std::string text;
  for (int v : f.nauticChannels) text += three_digits(v);
  text += "\n";
  static constexpr const char* kNames[] = {"S: ", "O: ", "U: ", "B: "};
  for (int i = 0; i < 4; ++i)
    text += "\n" + std::string(kNames[i]) + three_digits(f.nauticValues[2 * i]) +
            three_digits(f.nauticValues[2 * i + 1]);
  return text;
}

std::string switch_text(const DiagnosisFrame& f) {
  std::string text = std::string(kSwitchHeading) + "\n" + kSwitchDigits + "\n";
  for (int i = 0; i < 64; ++i) {
    text += f.switches[i] ? '1' : '0';
    if (i % 10 == 9) text += ' ';
  }
  return text;
}

}  // namespace

std::string pulse_text(int pulse, char decimalMark) {
  return rounded(static_cast<double>(pulse) / kPulseUnitsPerMs, 3, decimalMark) + " ms";
}

PulseBar pulse_bar(int pulse, char decimalMark) {
  const double ms = static_cast<double>(pulse) / kPulseUnitsPerMs;
  const int percent = static_cast<int>(std::clamp(std::round((ms - 1.0) * 100.0), 0.0, 100.0));
  return {pulse_text(pulse, decimalMark), percent};
}

std::optional<DiagnosisFrame> parse_diagnosis_frame(std::string_view bytes) {
  if (bytes.size() < kDiagnosisFrameSize) return std::nullopt;
  const FrameReader r(bytes);
  DiagnosisFrame f;
  f.command = r.u8(0);
  f.firmware = cp1252_to_utf8(bytes.substr(1, 1)) + "." + cp1252_to_utf8(bytes.substr(2, 3));
  read_channels(r, f);
  static constexpr std::array<size_t, kServoBarCount> kServoOffsets = {50, 52,  54, 56,
                                                                       58, 242, 244};
  for (int i = 0; i < kServoBarCount; ++i) f.servoPulses[i] = r.u16(kServoOffsets[i]);
  f.temperatureRaw = r.u16(60);
  f.potentiometerRaw = r.u16(62);
  f.batteryRaw = r.u16(64);
  f.currentSample = r.u8(66);
  f.softwareVolume = r.u8(67);
  f.speed = r.u8(68);
  f.tablePosition = r.u8(69);
  f.drivingTablePosition = r.u8(70);
  f.hysteresis = r.u8(71);
  f.speed2 = r.u8(72);
  f.tablePosition2 = r.u8(73);
  for (int k = 0; k < 4; ++k) f.sounds[k] = r.u8(74 + k);
  for (int k = 0; k < kOutputCount; ++k) f.outputs[k] = r.u8(78 + k) != 0;
  read_motor(r, f);
  f.errorCode = r.u8(115);
  f.batteryThresholdRaw = r.u16(116);
  read_multiswitch(r, f);
  return f;
}

void DiagnosisDecoder::reset() {
  currentHistory_.fill(0);
  nauticReadRequested_ = false;
}

double DiagnosisDecoder::current_amperes(const DiagnosisFrame& f, bool testMode) {
  std::copy_backward(currentHistory_.begin(), currentHistory_.end() - 1, currentHistory_.end());
  currentHistory_[0] = f.currentSample;
  int sum = std::accumulate(currentHistory_.begin(), currentHistory_.end(), 0);
  const bool anyOutputOn = std::find(f.outputs.begin(), f.outputs.end(), true) != f.outputs.end();
  if (f.currentSample > kCurrentJumpSample)
    sum = f.currentSample * kCurrentJumpSample;
  else if (!anyOutputOn && f.errorCode == 0)
    sum = 0;  // nothing draws current: do not let old samples linger
  return testMode ? f.currentSample * kAmperesPerStep
                  : static_cast<double>(sum) / kCurrentHistoryLength * kAmperesPerStep;
}

DiagnosisDisplay DiagnosisDecoder::decode(const DiagnosisFrame& f, char mark, bool testMode) {
  DiagnosisDisplay d;
  DiagnosisMeasures& m = d.measures;
  for (int k = 0; k < kDiagnosisChannelCount; ++k)
    m.pulseMs[k] = static_cast<double>(f.channels[k].pulse) / kPulseUnitsPerMs;
  m.temperatureCelsius = 20 + (726 - f.temperatureRaw) / 1.67 - 4;
  m.batteryVolts = f.batteryRaw * kBatteryVoltsPerStep;
  m.currentAmperes = current_amperes(f, testMode);
  m.motorPwmPercent = f.motorPwm / 10.0;
  m.tablePosition = f.drivingTablePosition;
  show_channels(f, mark, d);
  for (int i = 0; i < kServoBarCount; ++i) d.servos[i] = pulse_bar(f.servoPulses[i], mark);
  d.outputs = f.outputs;
  d.temperature = whole(m.temperatureCelsius) + "\u00B0 C";
  d.potentiometer = whole(f.potentiometerRaw / 6.8) + " %";
  d.battery = rounded(m.batteryVolts, 1, mark) + " V";
  d.batteryThreshold = rounded(f.batteryThresholdRaw * kBatteryVoltsPerStep, 1, mark) + " V";
  d.errorCode = std::to_string(f.errorCode);
  d.current = rounded(m.currentAmperes, 2, mark) + " A";
  d.firmware = f.firmware;
  d.softwareVolume = whole((f.softwareVolume - 100) / 120.0 * 100) + " %";
  d.speed = std::to_string(f.speed);
  d.tablePosition = std::to_string(f.tablePosition);
  d.drivingTablePosition = std::to_string(f.drivingTablePosition);
  d.hysteresis = std::to_string(f.hysteresis);
  d.speed2 = std::to_string(f.speed2 < 128 ? f.speed2 : 255 - f.speed2);
  d.tablePosition2 = std::to_string(f.tablePosition2);
  for (int k = 0; k < 4; ++k) d.sounds[k] = std::to_string(f.sounds[k]);
  show_motor(f, mark, d);

  if (f.channel3Nautic || f.channel4Nautic) {
    // A channel that works as multiswitch input has no position of its own.
    for (auto [nautic, k] : {std::pair{f.channel3Nautic, 2}, std::pair{f.channel4Nautic, 3}}) {
      if (!nautic) continue;
      d.channels[k].stateVisible = false;
      d.channels[k].position.clear();
    }
    if (nauticReadRequested_) {
      d.nautic = {true, true, std::nullopt, nautic_text(f)};
      nauticReadRequested_ = false;
    }
  } else {
    d.nautic = {false, false, std::nullopt, std::nullopt};
    if (f.switchStatesPresent) {
      d.nautic.frameEnabled = true;
      d.nautic.captionText = kSwitchCaptionText;
      d.nautic.text = switch_text(f);
    }
  }
  return d;
}

}  // namespace sonarik
