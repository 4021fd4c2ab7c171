// Another program's change of the open project: the window says so at once and reloads, keeps
// its own edits or saves them elsewhere as the user says; a save over a change the watch has
// not reported yet asks first; a second window on the same file opens it read-only or not at all.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include "tests/support/program_run.h"
#include "tests/ui/gui_fixture.h"

namespace sonarik::testing {
namespace {

struct DiskFixture : GuiFixture {
  std::string path = write_project("truck.qtx");

  DiskFixture() {
    window->claim_files_in(program.runtimeFolder);
    start(path);
  }
  // `sonarik-cli set` as a script runs it beside the window.
  ProgramRun set(const std::string& assignment) {
    return run_program(SONARIK_CLI,
                       "--home " + home.path() + " --lang English set " + path + " " + assignment);
  }
  void type_notes(const char* text) {
    window->show_page(7);
    QTest::keyClicks(window->findChild<QWidget*>("txt_notiz"), text);
  }
};

TEST(DiskChange, ScriptChangeWithoutUnsavedEditsIsReloaded) {
  DiskFixture g;
  g.answers = {Answer::Yes};
  const ProgramRun run = g.set("CV213=7.5");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("is open in a Sonarik window"), std::string::npos) << run.out;
  ASSERT_TRUE(wait_for([&] { return !g.messages.empty(); }, 10000));
  EXPECT_EQ(g.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_NE(g.messages[0].text.find("truck.qtx was changed by another program"), std::string::npos);
  EXPECT_DOUBLE_EQ(g.project().cv.value(213), 7.5);
  EXPECT_FALSE(g.project().changed);
}

TEST(DiskChange, ScriptChangeOverUnsavedEditsOffersThreeWays) {
  struct Case {
    Answer answer;
    const char* notes;  // what the window shows afterwards
    bool changed;
    bool savedElsewhere;
  };
  for (const Case& c : {Case{Answer::Yes, "", false, false}, Case{Answer::No, "mine", true, false},
                        Case{Answer::Cancel, "mine", false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    DiskFixture g;
    g.type_notes("mine");
    g.answers = {c.answer};
    g.chosenFiles = {g.files.file("mine.qtx")};
    ASSERT_EQ(g.set("CV213=7.5").exitCode, 0);
    ASSERT_TRUE(wait_for([&] { return !g.messages.empty(); }, 10000));
    EXPECT_EQ(g.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(g.project().notes, c.notes);
    EXPECT_EQ(g.project().changed, c.changed);
    EXPECT_EQ(g.files.exists("mine.qtx"), c.savedElsewhere);
    // The script's change is never overwritten.
    EXPECT_NE(g.files.read("truck.qtx").find("CV213=7.5"), std::string::npos);
  }
}

TEST(DiskChange, SaveOverAChangeTheWatchHasNotReportedAsksFirst) {
  DiskFixture g;
  g.type_notes("mine");
  ASSERT_EQ(g.set("CV213=7.5").exitCode, 0);  // no event loop ran: the watch has said nothing
  const std::string theirs = g.files.read("truck.qtx");
  g.answers = {Answer::No};
  g.trigger("Toolbar1_Save");
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(g.files.read("truck.qtx"), theirs);
  EXPECT_TRUE(g.project().changed);

  g.answers = {Answer::Yes};
  g.trigger("Toolbar1_Save");
  EXPECT_NE(g.files.read("truck.qtx").find("mine"), std::string::npos);
  EXPECT_FALSE(g.project().changed);
}

TEST(DiskChange, SecondWindowOpensTheFileReadOnlyOrNotAtAll) {
  DiskFixture first;
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    GuiFixture second;
    second.window->claim_files_in(first.program.runtimeFolder);
    second.answers = {answer};
    second.start(first.path);
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_NE(second.messages[0].text.find("truck.qtx is open in another Sonarik window"),
              std::string::npos);
    EXPECT_EQ(second.window->read_only(), answer == Answer::Yes);
    EXPECT_EQ(second.project().filePath, answer == Answer::Yes ? first.path : "");
    if (answer == Answer::Yes) {
      // Saving asks for a file of its own (here cancelled): the first window's file stays.
      second.trigger("Toolbar1_Save");
      EXPECT_EQ(second.dialogsForSaving, std::vector<bool>{true});
    }
  }
  // Once the first window has gone, the file is free again.
  first.window.reset();
  GuiFixture third;
  third.window->claim_files_in(first.program.runtimeFolder);
  third.start(first.path);
  EXPECT_TRUE(third.messages.empty());
  EXPECT_FALSE(third.window->read_only());
}

}  // namespace
}  // namespace sonarik::testing
