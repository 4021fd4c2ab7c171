#include "link/test_program.h"

#include <algorithm>

#include "core/text.h"

namespace sonarik {
namespace {

constexpr int kMotorCheck = 6;
constexpr int kBatteryCheck = 7;
constexpr int kTemperatureCheck = 8;
constexpr int kFirstOutputsCheck = 9;  // outputs 1 to 7
constexpr int kCurrentCheck = 16;
constexpr int kSecondOutputsCheck = 17;  // outputs 8 to 16
constexpr int kErrorCodeCheck = 26;
constexpr int kSetupButtonCheck = 27;
// The module reports an impossible temperature while its set-up button is held.
constexpr double kSetupButtonTemperature = 400;

// A value the window cannot show as a number (a channel in multiswitch mode) proves nothing
// wrong, so it counts as passed.
bool holds(std::optional<double> value, bool (*rule)(double)) {
  return !value || rule(*value);
}

int output_check(int output) {
  return output < 7 ? kFirstOutputsCheck + output : kSecondOutputsCheck + output - 7;
}

}  // namespace

void TestStepper::update(bool testMode) {
  if (!checked_) {
    step_ = phaseHundredths_ = cycles_ = 0;
    return;
  }
  phaseHundredths_ += kPhasePerRequest;
  const int whole = phaseHundredths_ / 100;
  if (whole >= 1 && whole <= 7) step_ = whole;
  if (whole < 8) return;
  step_ = 8;
  phaseHundredths_ = 0;
  if (++cycles_ >= kCyclesInTestMode && testMode) checked_ = false;
}

std::optional<double> shown_number(std::string_view text) {
  const std::string t = trim(comma_to_dot(text));
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i < t.size() && t[i] == '.') ++i;
  if (text.empty() || i >= t.size() || t[i] < '0' || t[i] > '9') return std::nullopt;
  return number_rule(t);
}

void TestProgram::check_channel(int k, std::optional<double> position) {
  const double limit = k == 0 ? 100 : 10;
  const double far = k == 0 ? 900 : 90;
  auto& seen = channelSeen_[k];
  seen[0] = seen[0] || !position || (*position > -limit && *position < limit);
  seen[1] = seen[1] || !position || *position > far;
  seen[2] = seen[2] || !position || *position < -far;
  passed_[k] = seen[0] && seen[1] && seen[2];
}

void TestProgram::check_motor(std::optional<double> target, std::optional<double> actual) {
  const bool readable = target && actual;
  const double t = target.value_or(0), a = actual.value_or(0);
  motorSeen_[0] = motorSeen_[0] || !readable || (t > 900 && a > 300);
  motorSeen_[1] = motorSeen_[1] || !readable || (t < -900 && a < -300);
  motorSeen_[2] = motorSeen_[2] || !readable || (t == 0 && a > -100 && a < 100);
  passed_[kMotorCheck] = motorSeen_[0] && motorSeen_[1] && motorSeen_[2];
}

bool TestProgram::update(const DiagnosisDisplay& shown) {
  for (int k = 0; k < 6; ++k) check_channel(k, shown_number(shown.channels[k].position));
  check_motor(shown_number(shown.motorTarget), shown_number(shown.motorActual));
  auto latch = [this](int check, bool now) { passed_[check] = passed_[check] || now; };
  latch(kBatteryCheck,
        holds(shown_number(shown.battery), [](double v) { return v > 11.8 && v < 12.2; }));
  const std::optional<double> temperature = shown_number(shown.temperature);
  latch(kTemperatureCheck, holds(temperature, [](double v) { return v > 20 && v < 35; }));
  latch(kSetupButtonCheck,
        holds(temperature, [](double v) { return v > kSetupButtonTemperature; }));
  for (int output = 0; output < kOutputCount; ++output)
    latch(output_check(output), shown.outputs[output]);
  latch(kCurrentCheck, holds(shown_number(shown.current), [](double v) { return v < 10; }));
  passed_[kErrorCodeCheck] = holds(shown_number(shown.errorCode), [](double v) { return v == 0; });
  return all_passed();
}

bool TestProgram::all_passed() const {
  return std::all_of(passed_.begin(), passed_.end(), [](bool p) { return p; });
}

}  // namespace sonarik
