// Unsaved work survives a killed window: a window process makes edits and is killed with
// SIGKILL; the next window offers them back as the changed, unsaved project of the same file.
// A save or a normal end leaves no copy to offer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/file_io.h"
#include "core/recovery_store.h"
#include "tests/ui/gui_fixture.h"
#include "ui/config_page.h"

namespace sonarik::testing {
namespace {

constexpr const char* kChildHome = "SONARIK_TEST_RECOVERY_HOME";
constexpr const char* kChildProject = "SONARIK_TEST_RECOVERY_PROJECT";
constexpr const char* kReady = "EDITS ON SCREEN";

// The copies in the state folder of `home` that a later run would find.
size_t copies_left(const std::string& stateFolder) {
  RecoveryStore next(stateFolder);
  return next.left_by_ended_runs().size();
}

// Whether a recovery copy holding `text` is in the state folder.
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

}  // namespace

// The window that is killed: this program starts itself for it (see the next test) and kills it
// once the edits are on screen; on its own it has nothing to do.
TEST(RecoveryChild, EditsUntilKilled) {
  const char* home = std::getenv(kChildHome);
  const char* projectPath = std::getenv(kChildProject);
  if (!home || !projectPath) GTEST_SKIP() << "run by Recovery.KilledWindowLosesNoEdit";
  GuiProgram program(home);
  program.host.set_answer_provider([](const MessageRequest& r) { return first_button(r.buttons); });
  MainWindow window(program.context, program.languageFolder);
  window.set_drive_probe([](const std::string&) { return DriveInfo{}; });
  window.keep_recovery_in(program.stateFolder);
  window.claim_files_in(program.runtimeFolder);
  window.start(projectPath);
  edit_notes_and_a_box(window);
  // No call into the copy here: the window's own timer must write it, as for a user.
  const std::string state = program.stateFolder;
  ASSERT_TRUE(wait_for([&] { return holds_copy(state, "kept"); }, 20000));
  std::printf("%s\n", kReady);
  std::fflush(stdout);
  wait_for([] { return false; }, 60000);
  FAIL() << "not killed";
}

TEST(Recovery, KilledWindowLosesNoEdit) {
  GuiFixture g;
  const std::string path = g.write_project("truck.qtx");
  const std::string saved = g.files.read("truck.qtx");

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildHome, QString::fromStdString(g.home.path()));
  env.insert(kChildProject, QString::fromStdString(path));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=RecoveryChild.EditsUntilKilled"});
  QByteArray output;
  const QDeadlineTimer deadline(60000);
  while (!output.contains(kReady) && !deadline.hasExpired() &&
         child.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
    output += child.readAllStandardOutput();
  ASSERT_TRUE(output.contains(kReady)) << output.toStdString();
  child.kill();  // SIGKILL: no handler, no clean-up
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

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

  // Restored, the copy is this run's own: a second crash would offer it again; a normal end
  // (here without saving) removes it.
  g.answers = {Answer::No};
  EXPECT_TRUE(g.window->close());
  EXPECT_EQ(copies_left(g.program.stateFolder), 0u);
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
