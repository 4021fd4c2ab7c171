#include "tests/ui/window_trials.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <filesystem>

#include "core/file_io.h"
#include "core/recovery_store.h"
#include "tests/ui/gui_fixture.h"
#include "tests/ui/window_child.h"
#include "ui/config_page.h"

namespace sonarik::testing {
namespace {

constexpr const char* kEditsKept = "EDITS ON SCREEN";
constexpr const char* kHolding = "HOLDING THE FILE";
constexpr const char* kCameForward = "CAME FORWARD";
constexpr const char* kActive = "AND ACTIVE";
constexpr const char* kAskedText = "Another Sonarik window asked to show this project: truck.qtx";

}  // namespace

size_t copies_left(const std::string& stateFolder) {
  RecoveryStore next(stateFolder);
  return next.left_by_ended_runs().size();
}

bool holds_copy(const std::string& stateFolder, const std::string& text) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(stateFolder, error)) {
    std::string bytes;
    if (entry.path().extension() == ".recovery" && read_file_bytes(entry.path().string(), bytes) &&
        bytes.find(text) != std::string::npos)
      return true;
  }
  return false;
}

void edit_notes_and_a_box(MainWindow& window) {
  window.show_page(7);
  QTest::keyClicks(window.findChild<QWidget*>("txt_notiz"), "kept");
  window.show_page(6);
  for (int t = 0; t < ConfigPage::kTabCount; ++t) window.config_page()->ensure_built(t);
  auto* box = window.findChild<QCheckBox*>("chk_cv005(1)");
  ASSERT_NE(box, nullptr);
  box->click();
}

void edit_until_killed() {
  const auto child = start_child_window();
  if (!child) GTEST_SKIP() << "run by its parent test";
  edit_notes_and_a_box(child->window);
  // No call into the copy here: the window's own timer must write it, as for a user.
  const std::string state = child->program.stateFolder;
  ASSERT_TRUE(wait_for([&] { return holds_copy(state, "kept"); }, 20000));
  tell_parent(kEditsKept);
  wait_for([] { return false; }, 60000);
  FAIL() << "not killed";
}

void check_killed_window_loses_no_edit(const char* childTest) {
  GuiFixture g;
  const std::string path = g.write_project("truck.qtx");
  const std::string saved = g.files.read("truck.qtx");

  WindowChild child(childTest, g.home.path(), path);
  ASSERT_TRUE(child.wait_for_output(kEditsKept, 60000)) << child.output().toStdString();
  child.kill_hard();
  ASSERT_TRUE(child.wait_for_end(10000));
  EXPECT_EQ(child.exit_status(), QProcess::CrashExit);

  g.answers = {Answer::Yes};
  g.window->keep_recovery_in(g.program.stateFolder);
  g.window->claim_files_in(g.program.runtimeFolder);  // the killed window's claim went with it
  g.start(path);
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0].text.rfind("Restore unsaved changes of truck.qtx from ", 0), 0u)
      << g.messages[0].text;
  EXPECT_EQ(g.project().notes, "kept");
  EXPECT_TRUE(g.project().cv.bit(5, 1));
  EXPECT_TRUE(g.project().changed);
  EXPECT_TRUE(g.window->isWindowModified());  // the title bar's changed mark
  EXPECT_EQ(g.project().filePath, path);
  EXPECT_EQ(g.files.read("truck.qtx"), saved);  // the file waits for the user's save
  EXPECT_FALSE(g.window->read_only());

  // Restored, the copy is this run's own: a second crash would offer it again; a normal end
  // (here without saving) removes it.
  g.answers = {Answer::No};
  EXPECT_TRUE(g.window->close());
  EXPECT_EQ(copies_left(g.program.stateFolder), 0u);
}

void hold_file_until_asked_forward() {
  const auto child = start_child_window();
  if (!child) GTEST_SKIP() << "run by its parent test";
  MainWindow& window = child->window;
  window.activateWindow();
  tell_parent(kHolding);
  ASSERT_TRUE(wait_for([&] { return window.shown_status().rfind(kAskedText, 0) == 0; }, 60000));
  ASSERT_TRUE(window.isVisible() && !window.isMinimized());
  tell_parent(kCameForward);
  // The window manager hands the focus over in its own time.
  if (wait_for([&] { return window.isActiveWindow(); }, 10000)) tell_parent(kActive);
}

void check_second_window_brings_first_forward(const char* childTest, bool mustBeActive) {
  GuiFixture second;
  const std::string path = second.write_project("truck.qtx");
  WindowChild first(childTest, second.home.path(), path);
  ASSERT_TRUE(first.wait_for_output(kHolding, 60000)) << first.output().toStdString();

  second.window->claim_files_in(second.program.runtimeFolder);
  second.window->show();
  second.window->activateWindow();
  second.answers = {Answer::No};  // bring the other window forward
  second.start(path);
  ASSERT_EQ(second.messages.size(), 1u);
  EXPECT_EQ(second.project().filePath, "");  // not opened here
  EXPECT_TRUE(first.wait_for_output(kCameForward, 20000)) << first.output().toStdString();
  EXPECT_TRUE(wait_for(
      [&] {
        return second.window->shown_status() == "truck.qtx is shown in the other Sonarik window.";
      },
      10000))
      << second.window->shown_status();
  if (mustBeActive) {
    EXPECT_TRUE(first.wait_for_output(kActive, 20000)) << first.output().toStdString();
  }
  ASSERT_TRUE(first.wait_for_end(20000));
  EXPECT_EQ(first.exit_code(), 0) << first.output().toStdString();
}

}  // namespace sonarik::testing
