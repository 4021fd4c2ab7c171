#include "tests/ui/window_child.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>

namespace sonarik::testing {
namespace {

constexpr const char* kChildHome = "SONARIK_TEST_CHILD_HOME";
constexpr const char* kChildProject = "SONARIK_TEST_CHILD_PROJECT";

}  // namespace

WindowChild::WindowChild(const char* childTest, const std::string& home,
                         const std::string& project) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildHome, QString::fromStdString(home));
  env.insert(kChildProject, QString::fromStdString(project));
  process_.setProcessEnvironment(env);
  process_.start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + childTest});
}

WindowChild::~WindowChild() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(10000);
}

bool WindowChild::wait_for_output(const char* marker, int ms) {
  // The event loop runs meanwhile: the child may be waiting for this process's windows.
  const QDeadlineTimer deadline(ms);
  for (;;) {
    output_ += process_.readAllStandardOutput();
    if (output_.contains(marker) || deadline.hasExpired()) break;
    if (process_.state() == QProcess::NotRunning && process_.bytesAvailable() == 0) break;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return output_.contains(marker);
}

void WindowChild::kill_hard() {
  process_.kill();
}

ChildWindow::ChildWindow(const std::string& home)
    : program(home), window(program.context, program.languageFolder) {
  program.host.set_answer_provider([](const MessageRequest& r) { return first_button(r.buttons); });
  window.set_drive_probe([](const std::string&) { return DriveInfo{}; });
  window.keep_recovery_in(program.stateFolder);
  window.claim_files_in(program.runtimeFolder);
}

std::unique_ptr<ChildWindow> start_child_window() {
  const char* home = std::getenv(kChildHome);
  const char* project = std::getenv(kChildProject);
  if (!home || !project) return nullptr;
  auto child = std::make_unique<ChildWindow>(home);
  child->window.start(project);
  return child;
}

void tell_parent(const char* marker) {
  std::printf("%s\n", marker);
  std::fflush(stdout);
}

}  // namespace sonarik::testing
