// Unsaved work survives a killed window: a window process makes edits and is killed with
// SIGKILL; the next window offers them back as the changed, unsaved project of the same file.
// A save or a normal end leaves no copy to offer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <cstdlib>

#include "core/atomic_file.h"
#include "core/project_recovery.h"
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
