// The module's 256-byte diagnosis frame: its named values, and the texts the diagnosis window
// shows for them. Offsets count from the frame's first byte, which repeats the command code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/project.h"

namespace sonarik {

inline constexpr size_t kDiagnosisFrameSize = 256;
inline constexpr int kDiagnosisChannelCount = 16;
inline constexpr int kServoBarCount = 7;
// The picture index of each servo bar: steering, servo 1, servo 2, light module servos 1 to 4.
inline constexpr std::array<int, kServoBarCount> kServoPictureIndex = {0, 1, 2, 5, 6, 7, 8};
inline constexpr int kCurrentHistoryLength = 20;

struct ChannelValues {
  int pulse = 0;     // in 1/750 ms
  int position = 0;  // signed
  int neutral = 0;   // in 1/750 ms
  int state = 0;     // state byte; channel 1 has none
};

struct DiagnosisFrame {
  int command = 0;
  std::string firmware;  // offset 1, ".", offsets 2 to 4 (UTF-8)
  std::array<ChannelValues, kDiagnosisChannelCount> channels{};
  std::array<int, 2> channel1Pulses{};  // offsets 44 and 42, in the order the tool tip shows
  std::array<int, 2> channel3Pulses{};  // offsets 234 and 236
  std::array<int, 2> channel4Pulses{};  // offsets 238 and 240
  std::array<int, kServoBarCount> servoPulses{};
  int lightModuleMotor = 0;
  int temperatureRaw = 0;
  int potentiometerRaw = 0;
  int batteryRaw = 0;
  int currentSample = 0;
  int softwareVolume = 0;
  int speed = 0;
  int tablePosition = 0;
  int drivingTablePosition = 0;  // marked in the throttle curve
  int hysteresis = 0;
  int speed2 = 0;
  int tablePosition2 = 0;
  std::array<int, 4> sounds{};
  std::array<bool, kOutputCount> outputs{};
  int motorVoltage = 0;
  int motorTarget = 0;  // signed
  int motorActual = 0;
  int motorPwm = 0;    // signed, tenths of a percent
  int brakePwm = 0;    // raw 16 bits, twentieths of a percent
  int motorFlags = 0;  // bits 0..3: load control, cruise control, brake function, hand brake
  int errorCode = 0;
  int batteryThresholdRaw = 0;
  std::array<int, 20> nauticChannels{};
  std::array<int, 8> nauticValues{};  // S, O, U, B, two each
  bool channel3Nautic = false;        // offset 151 bit 4
  bool channel4Nautic = false;        // offset 154 bit 3
  bool hideChannel2State = false;     // offset 162 bit 0
  bool channel3Extra = false;         // offset 162 bit 6
  bool channel4Extra = false;         // offset 162 bit 7
  bool channels7To16 = false;         // offset 162 bit 1 or 2, or offset 163 bit 5
  bool switchStatesPresent = false;   // offset 225 == 1
  std::array<bool, 64> switches{};
};

// Nullopt when fewer than 256 bytes are given; bytes after the frame are ignored.
std::optional<DiagnosisFrame> parse_diagnosis_frame(std::string_view bytes);

struct PulseBar {
  std::string text;  // "1,500 ms"
  int percent = 0;   // filled part, 0 (1.0 ms) to 100 (2.0 ms)
};

struct ChannelDisplay {
  bool enabled = true;  // channels 7 to 16 are greyed out when the module has none
  PulseBar bar;
  std::string position;
  std::string neutral;
  // Nullopt keeps the label as it was: an unknown state byte changes nothing.
  std::optional<std::string> state;
  bool stateVisible = true;
  std::optional<std::string> neutralToolTip;
};

// The multiswitch frame changes only when the frame says so; nullopt leaves a part as it was.
struct NauticDisplay {
  std::optional<bool> frameEnabled;
  std::optional<bool> readButtonEnabled;
  std::optional<int> captionText;  // language text number
  std::optional<std::string> text;
};

// The numbers behind the texts, as shown (the current averaged as its text is): the plot draws
// exactly what the boxes say.
struct DiagnosisMeasures {
  std::array<double, kDiagnosisChannelCount> pulseMs{};
  double batteryVolts = 0;
  double currentAmperes = 0;
  double temperatureCelsius = 0;
  double motorPwmPercent = 0;  // negative when reversing
  double tablePosition = 0;    // the driving-sound table position
};

struct DiagnosisDisplay {
  DiagnosisMeasures measures;
  std::string firmware;
  std::array<ChannelDisplay, kDiagnosisChannelCount> channels;
  std::array<PulseBar, kServoBarCount> servos;
  std::string lightModuleMotor;
  std::array<bool, kOutputCount> outputs{};
  std::string temperature, potentiometer, battery, batteryThreshold, current, softwareVolume;
  std::string speed, tablePosition, drivingTablePosition, hysteresis, speed2, tablePosition2;
  std::array<std::string, 4> sounds;
  std::string motorVoltage, motorTarget, motorActual, motorPwm, brakePwm, errorCode;
  std::array<bool, 4> motorFlags{};
  NauticDisplay nautic;
};

// Turns frames into display texts. It keeps what spans frames: the current history (the display
// averages the last 20 samples) and a pending multiswitch read request.
class DiagnosisDecoder {
 public:
  DiagnosisDisplay decode(const DiagnosisFrame& frame, char decimalMark, bool testMode);
  // The next decoded frame fills the multiswitch text.
  void request_nautic_read() { nauticReadRequested_ = true; }
  bool nautic_read_requested() const { return nauticReadRequested_; }
  void reset();

 private:
  double current_amperes(const DiagnosisFrame& frame, bool testMode);

  std::array<int, kCurrentHistoryLength> currentHistory_{};
  bool nauticReadRequested_ = false;
};

// A pulse in 1/750 ms as "0.000 ms" with the given decimal mark.
std::string pulse_text(int pulse, char decimalMark);
PulseBar pulse_bar(int pulse, char decimalMark);

}  // namespace sonarik
