// The module test run in the diagnosis window's test mode: the test step that each diagnosis
// request carries, and the column of pass/fail checks that latch once their value was seen.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "link/diagnosis_frame.h"

namespace sonarik {

// Steps 1 to 8 make the module switch its outputs in turn; the step runs while the test box is
// ticked and the box clears itself after five runs in test mode.
class TestStepper {
 public:
  static constexpr int kCyclesInTestMode = 5;

  // Called before every diagnosis request.
  void update(bool testMode);
  int step() const { return step_; }
  int cycles() const { return cycles_; }
  bool checked() const { return checked_; }
  void set_checked(bool checked) { checked_ = checked; }
  void toggle() { checked_ = !checked_; }

 private:
  // The phase advances by 0.15 per request; it is kept in hundredths so that the step changes
  // at exactly the same request every run.
  static constexpr int kPhasePerRequest = 15;
  int phaseHundredths_ = 0;
  int step_ = 0;
  int cycles_ = 0;
  bool checked_ = false;
};

inline constexpr int kTestCheckCount = 28;

// The checks of the test column, in the order of their result labels.
class TestProgram {
 public:
  // Reads the values the window shows and latches what they prove. Returns true when every
  // check has passed.
  bool update(const DiagnosisDisplay& shown);
  bool passed(int check) const { return passed_[check]; }
  bool all_passed() const;
  // "OK" or "NIO", as the result labels read.
  static std::string_view label(bool passed) { return passed ? "OK" : "NIO"; }

 private:
  void check_channel(int k, std::optional<double> position);
  void check_motor(std::optional<double> target, std::optional<double> actual);

  // Three sightings per channel: near neutral, far up, far down.
  std::array<std::array<bool, 3>, 6> channelSeen_{};
  std::array<bool, 3> motorSeen_{};
  std::array<bool, kTestCheckCount> passed_{};
};

// The number a display text starts with ("12,1 V" -> 12.1, "16° C" -> 16); nullopt when it does
// not start with one (an empty box).
std::optional<double> shown_number(std::string_view text);

}  // namespace sonarik
