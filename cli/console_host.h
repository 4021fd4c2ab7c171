// The Host of the command line: messages on stderr, questions answered from the --yes flag
// (never from stdin, so scripts cannot hang), real waits.
#pragma once

#include <iosfwd>

#include "core/host.h"

namespace sonarik {

class ConsoleHost : public Host {
 public:
  ConsoleHost(std::ostream& err, bool answerYes, char decimalMark, bool verbose)
      : err_(err), answerYes_(answerYes), decimalMark_(decimalMark), verbose_(verbose) {}

  Answer message(MessageIcon icon, const std::string& title, const std::string& text,
                 MessageButtons buttons) override;
  void notice(MessageIcon icon, const std::string& title, const std::string& text) override;
  void set_status(const std::string& text) override;
  void show_progress(int, bool) override {}
  void set_progress(int, double) override {}
  void set_busy(bool) override {}
  void pump() override {}
  void delay(double seconds) override;
  double monotonic_seconds() override;
  char decimal_mark() const override { return decimalMark_; }
  std::optional<std::string> choose_open_file(const FileDialogRequest&) override;
  std::optional<std::string> choose_save_file(const FileDialogRequest&) override;

  // The last status line that was not empty: the reason of a failure that showed no box.
  const std::string& last_status() const { return lastStatus_; }

 private:
  std::string lastStatus_;
  std::ostream& err_;
  bool answerYes_;
  char decimalMark_;
  bool verbose_;
};

// The decimal mark of the user's locale, without changing the program's C locale.
char locale_decimal_mark();

}  // namespace sonarik
