// Unsaved work survives a killed window: a window process makes edits and is killed with
// SIGKILL; the next window offers them back as the changed, unsaved project of the same file.
// A save or a normal end leaves no copy to offer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <cstdlib>

#include "core/atomic_file.h"
#include "core/project_recovery.h"
#include "tests/support/program_run.h"
#include "tests/ui/gui_fixture.h"
#include "tests/ui/window_child.h"
#include "tests/ui/window_trials.h"

namespace sonarik::testing {

// The window that is killed: this program starts itself for it (see the next test).
TEST(RecoveryChild, EditsUntilKilled) {
  edit_until_killed();
}

TEST(Recovery, KilledWindowLosesNoEdit) {
  check_killed_window_loses_no_edit("RecoveryChild.EditsUntilKilled");
}

// A script changed the file after the crash: the restored edits do not silently replace its
// change. The window says so as soon as it has restored them, and a save asks first.
TEST(Recovery, AChangeOfTheFileSinceTheCrashIsToldOf) {
  GuiFixture g;
  const std::string path = g.write_project("truck.qtx");
  {
    WindowChild child("RecoveryChild.EditsUntilKilled", g.home.path(), path);
    ASSERT_TRUE(child.wait_for_output("EDITS ON SCREEN", 60000)) << child.output().toStdString();
    child.kill_hard();
    ASSERT_TRUE(child.wait_for_end(10000));
  }
  const ProgramRun set = run_program(
      SONARIK_CLI, "--home " + g.home.path() + " --lang English set " + path + " CV213=7.5");
  ASSERT_EQ(set.exitCode, 0) << set.out;
  const std::string theirs = g.files.read("truck.qtx");

  g.answers = {Answer::Yes, Answer::No, Answer::No};  // restore; keep mine; do not replace
  g.window->keep_recovery_in(g.program.stateFolder);
  g.window->claim_files_in(g.program.runtimeFolder);
  g.start(path);
  ASSERT_EQ(g.messages.size(), 2u);
  EXPECT_NE(g.messages[1].text.find("truck.qtx was changed by another program"), std::string::npos);
  EXPECT_EQ(g.messages[1].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(g.project().notes, "kept");

  g.trigger("Toolbar1_Save");
  ASSERT_EQ(g.messages.size(), 3u);
  EXPECT_NE(g.messages[2].text.find("Replace the other program's version"), std::string::npos);
  EXPECT_TRUE(g.files.read("truck.qtx") == theirs);
  EXPECT_TRUE(g.project().changed);
}

// The window of the recovery kill trial of scripts/kill_trials.py: it edits the notes on and on
// and hands each edit's copy to the writer at once, until killed. First it writes, to the file
// $SONARIK_TEST_REFERENCE, the project part that every whole copy holds (its counter as zeros).
TEST(RecoveryChild, KeepsCopiesUntilKilled) {
  const auto child = start_child_window();
  const char* reference = std::getenv("SONARIK_TEST_REFERENCE");
  if (!child || !reference) GTEST_SKIP() << "run by scripts/kill_trials.py";
  auto* notes = child->window.findChild<QPlainTextEdit*>("txt_notiz");
  ASSERT_NE(notes, nullptr);
  const auto edit = [&](int n) {
    notes->setPlainText(QString("edit-%1").arg(n, 6, 10, QChar('0')));
    child->window.keep_recovery_copy();
  };
  edit(0);
  ASSERT_FALSE(write_file_atomically(
      reference, recovery_copy_bytes(child->program.project, child->program.host.decimal_mark())));
  tell_parent("EDITING");
  for (int n = 1;; n = n % 999999 + 1) {
    edit(n);
    QCoreApplication::processEvents();
  }
}

TEST(Recovery, SavingRemovesTheCopy) {
  GuiFixture g;
  const std::string path = g.write_project("p.qtx");
  g.window->keep_recovery_in(g.program.stateFolder);
  g.start(path);
  edit_notes_and_a_box(*g.window);
  g.window->keep_recovery_copy();
  const std::string state = g.program.stateFolder;
  ASSERT_TRUE(wait_for([&] { return holds_copy(state, "kept"); }, 10000));
  g.trigger("Toolbar1_Save");
  EXPECT_FALSE(g.project().changed);
  EXPECT_NE(g.files.read("p.qtx").find("kept"), std::string::npos);
  EXPECT_TRUE(wait_for([&] { return !holds_copy(state, ""); }, 10000));
}

}  // namespace sonarik::testing
