// A Host that says nothing and waits for nothing, so a benchmark measures only the work.
#pragma once

#include "core/host.h"

namespace sonarik::bench {

class SilentHost : public Host {
 public:
  Answer message(MessageIcon, const std::string&, const std::string&, MessageButtons b) override {
    return b == MessageButtons::YesNo || b == MessageButtons::YesNoCancel ? Answer::No : Answer::Ok;
  }
  void set_status(const std::string&) override {}
  void show_progress(int, bool) override {}
  void set_progress(int, double) override {}
  void set_busy(bool) override {}
  void pump() override {}
  void delay(double) override {}
  double monotonic_seconds() override { return 0; }
  char decimal_mark() const override { return ','; }
  std::optional<std::string> choose_open_file(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> choose_save_file(const FileDialogRequest&) override { return {}; }
};

}  // namespace sonarik::bench
