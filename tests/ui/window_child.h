// A window in a process of its own, as a second program on the desktop beside the test's
// window: the test program starts itself with one child test selected, which finds in its
// environment the program folder and project to open and tells the parent on its output how
// far it got.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <optional>
#include <string>

#include "ui/gui_program.h"
#include "ui/main_window.h"

namespace sonarik::testing {

// The parent's side.
class WindowChild {
 public:
  // Starts the child test `childTest` ("Suite.Name") on `project` with the program folder `home`.
  WindowChild(const char* childTest, const std::string& home, const std::string& project);
  // A child still running is killed.
  ~WindowChild();

  // Runs the event loop until the child has said `marker` or `ms` have passed.
  bool wait_for_output(const char* marker, int ms);
  // SIGKILL: no handler runs, nothing is cleaned up.
  void kill_hard();
  // Whether the child has ended, waiting up to `ms` for it.
  bool wait_for_end(int ms) {
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
  }
  QProcess::ExitStatus exit_status() const { return process_.exitStatus(); }
  int exit_code() const { return process_.exitCode(); }
  const QByteArray& output() const { return output_; }

 private:
  QProcess process_;
  QByteArray output_;
};

// The child's side: a window on the parent's project with a recovery copy and a claim on the
// file, as the program starts one; every box is answered with its first button. Null when the
// child test runs on its own.
struct ChildWindow {
  GuiProgram program;
  MainWindow window;
  explicit ChildWindow(const std::string& home);
};
std::unique_ptr<ChildWindow> start_child_window();

// Tells the parent `marker` (a line of its own on the output).
void tell_parent(const char* marker);

}  // namespace sonarik::testing
