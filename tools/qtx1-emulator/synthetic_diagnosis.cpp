#include "tools/qtx1-emulator/synthetic_diagnosis.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tools/qtx1-emulator/command_table.h"

namespace sonarik::emulator {
namespace {

// Pulses are counted in 1/750 ms: 750 is 1.0 ms, 1125 the neutral 1.5 ms, 1500 is 2.0 ms.
constexpr int kNeutralPulse = 1125;
constexpr int kPulseSwing = 375;
constexpr unsigned kSweepFrames = 40;  // two seconds at the window's 20 frames per second
constexpr int kOutputs = 16;
constexpr unsigned kSetupButtonStep = 8;

// Raw readings of the module's sensors for plausible values.
constexpr int kTemperature25C = 711;
constexpr int kTemperatureButtonPressed = 0;  // reads as far above 400 degrees
constexpr int kPotHalf = 340;
constexpr int kBattery12V = 671;
constexpr int kBattery10V8 = 604;
constexpr int kVolume80Percent = 196;

class FrameBytes {
 public:
  explicit FrameBytes(std::uint8_t command) : bytes_(kReplyFrameSize, '\0') {
    bytes_[0] = static_cast<char>(command);
  }
  void put8(std::size_t offset, int value) { bytes_[offset] = static_cast<char>(value & 0xFF); }
  // Two bytes, most significant first; negative values as two's complement.
  void put16(std::size_t offset, int value) {
    put8(offset, (value >> 8) & 0xFF);
    put8(offset + 1, value & 0xFF);
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Sweep position from -1 to 1; each channel lags one frame behind the one before, and every
// channel passes exactly through 0, so the test program sees its neutral too.
double sweep(unsigned tick, unsigned lag) {
  unsigned step = (tick + kSweepFrames - lag % kSweepFrames) % kSweepFrames;
  return std::sin(2.0 * std::numbers::pi * step / kSweepFrames);
}

int state_letter(long position, long full) {
  if (std::labs(position) < full / 10) return 0;  // "N"
  return position > 0 ? 1 : 2;                    // "A", "B"
}

void put_channels(FrameBytes& frame, unsigned tick) {
  for (unsigned k = 0; k < 6; ++k) {
    double s = sweep(tick, k);
    frame.put16(5 + 2 * k, kNeutralPulse + static_cast<int>(std::lround(kPulseSwing * s)));
    frame.put16(25 + 2 * k, kNeutralPulse);
    if (k == 0) {
      frame.put16(17, static_cast<int>(std::lround(1000 * s)));
    } else {
      long position = std::lround(100 * s);
      frame.put8(19 + k, static_cast<int>(position));
      frame.put8(36 + k, state_letter(position, 100));
    }
  }
  frame.put16(42, kNeutralPulse + kPulseSwing);
  frame.put16(44, kNeutralPulse - kPulseSwing);
  frame.put8(162, 0x02);  // channels 7 to 16 present, resting at neutral
  for (unsigned m = 0; m < 10; ++m) {
    frame.put16(165 + 2 * m, kNeutralPulse);
    frame.put16(195 + 2 * m, kNeutralPulse);
  }
  for (std::size_t offset : {234, 238}) {
    frame.put16(offset, kNeutralPulse - kPulseSwing);
    frame.put16(offset + 2, kNeutralPulse + kPulseSwing);
  }
}

void put_servos(FrameBytes& frame, unsigned tick) {
  for (unsigned servo = 0; servo < 3; ++servo)
    frame.put16(50 + 2 * servo,
                kNeutralPulse + static_cast<int>(std::lround(kPulseSwing * sweep(tick, servo))));
  for (std::size_t offset : {56, 58, 242, 244}) frame.put16(offset, kNeutralPulse);
}

// The motor follows channel 1; a reverse actual value is sent one less, as the module does.
void put_motor(FrameBytes& frame, unsigned tick) {
  double s = sweep(tick, 0);
  int target = static_cast<int>(std::lround(1000 * s));
  int actual = static_cast<int>(std::lround(400 * std::fabs(s)));
  frame.put16(94, static_cast<int>(std::lround(800 * std::fabs(s))));
  frame.put16(96, target);
  frame.put16(98, target < 0 ? actual - 1 : actual);
  frame.put16(100, target);
  int speed = static_cast<int>(std::lround(100 * std::fabs(s)));
  frame.put8(68, speed);
  frame.put8(69, speed / 10);
  frame.put8(70, speed / 10);
  frame.put8(71, 5);
  frame.put8(72, speed);
  frame.put8(73, speed / 10);
  frame.put8(74, speed > 0 ? 1 : 0);
  frame.put8(114, std::fabs(s) > 0.5 ? 0x01 : 0x00);
}

int put_outputs(FrameBytes& frame, bool testMode, unsigned testStep, unsigned tick) {
  int on = 0;
  for (int output = 0; output < kOutputs; ++output) {
    bool active = testMode ? testStep >= 1 && (output / 2) + 1 == static_cast<int>(testStep)
                           : output == 0 || output == static_cast<int>(tick / 5 % kOutputs);
    frame.put8(78 + static_cast<std::size_t>(output), active ? 1 : 0);
    on += active ? 1 : 0;
  }
  return on;
}

}  // namespace

std::string synthetic_diagnosis_frame(std::uint8_t command, unsigned testStep, unsigned tick,
                                      std::string_view firmware) {
  FrameBytes frame(command);
  for (std::size_t i = 0; i < 4 && i < firmware.size(); ++i) frame.put8(1 + i, firmware[i]);
  put_channels(frame, tick);
  put_servos(frame, tick);
  put_motor(frame, tick);
  bool testMode = command == kDiagnosisTest;
  int outputsOn = put_outputs(frame, testMode, testStep, tick);
  bool buttonPressed = testMode && testStep == kSetupButtonStep;
  frame.put16(60, buttonPressed ? kTemperatureButtonPressed : kTemperature25C);
  frame.put16(62, kPotHalf);
  frame.put16(64, kBattery12V);
  frame.put8(66, outputsOn * 3);
  frame.put8(67, kVolume80Percent);
  frame.put16(116, kBattery10V8);
  return frame.take();
}

}  // namespace sonarik::emulator
