// A Host with nobody there: every question gets its first button, no file is chosen, and waits
// pass without waiting. For benchmarks and fuzzing, where only the work itself counts.
#pragma once

#include <optional>
#include <string>

#include "core/host.h"

namespace sonarik {

class SilentHost final : public Host {
 public:
  Answer message(MessageIcon, const std::string&, const std::string&,
                 MessageButtons buttons) override {
    return first_button(buttons);
  }
  void set_status(const std::string&) override {}
  void show_progress(int, bool) override {}
  void set_progress(int, double) override {}
  void set_busy(bool) override {}
  // Each turn of the event loop lets a little time pass, so a wait bounded by the clock ends
  // even when it never calls delay().
  void pump() override { clock_ += 0.01; }
  void delay(double seconds) override { clock_ += seconds; }
  double monotonic_seconds() override { return clock_; }
  char decimal_mark() const override { return ','; }
  std::optional<std::string> choose_open_file(const FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<std::string> choose_save_file(const FileDialogRequest&) override {
    return std::nullopt;
  }

 private:
  double clock_ = 0;
};

}  // namespace sonarik
