// Another program's change of the open project: the window says so at once and reloads, keeps
// its own edits or saves them elsewhere as the user says; a save over a change the watch has
// not reported yet asks first; a second window on the same file opens it read-only or not at all.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <functional>

#include "core/window_claim.h"
#include "tests/support/program_run.h"
#include "tests/ui/gui_fixture.h"
#include "tests/ui/window_trials.h"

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

// "Yes, save" of the unsaved-changes question saves as File > Save does: over a change of
// another program only when the user agrees, and a refusal ends the command with the edits kept.
TEST(DiskChange, SaveFromTheUnsavedChangesQuestionAsksAboutAChangeFirst) {
  struct Case {
    const char* what;
    std::function<bool(DiskFixture&)> command;  // true when the command went on
  };
  const Case cases[] = {
      {"new",
       [](DiskFixture& g) {
         g.trigger("Toolbar1_New");
         return !g.project().changed;
       }},
      {"close", [](DiskFixture& g) { return g.window->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Answer replace : {Answer::No, Answer::Yes}) {
      DiskFixture g;
      g.type_notes("mine");
      ASSERT_EQ(g.set("CV213=7.5").exitCode, 0);  // the watch has not said so yet
      const std::string theirs = g.files.read("truck.qtx");
      g.answers = {Answer::Yes, replace};  // save first; then: replace theirs?
      EXPECT_EQ(c.command(g), replace == Answer::Yes);
      ASSERT_EQ(g.messages.size(), 2u);
      EXPECT_NE(g.messages[1].text.find("truck.qtx was changed by another program"),
                std::string::npos);
      if (replace == Answer::Yes) {
        EXPECT_NE(g.files.read("truck.qtx").find("mine"), std::string::npos);
      } else {
        EXPECT_EQ(g.files.read("truck.qtx"), theirs);
        EXPECT_EQ(g.project().notes, "mine");
        EXPECT_TRUE(g.project().changed);
      }
    }
  }
}

TEST(DiskChange, SecondWindowOpensTheFileReadOnlyOrNotAtAll) {
  DiskFixture first;
  for (const Answer answer : {Answer::Yes, Answer::Cancel}) {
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

// The first window of the next test, in a process of its own.
TEST(DiskChangeChild, HoldsTheFileUntilAskedForward) {
  hold_file_until_asked_forward();
}

TEST(DiskChange, SecondWindowBringsTheFirstForward) {
  check_second_window_brings_first_forward("DiskChangeChild.HoldsTheFileUntilAskedForward", false);
}

TEST(DiskChange, AWindowThatDoesNotAnswerIsSaidSo) {
  GuiFixture first;
  const std::string path = first.write_project("truck.qtx");
  // A claim without a socket: the window holding it cannot be reached.
  WindowClaim claim(path, first.program.runtimeFolder);
  ASSERT_TRUE(claim.held());
  first.window->claim_files_in(first.program.runtimeFolder);
  first.answers = {Answer::No};
  first.start(path);
  ASSERT_TRUE(wait_for([&] { return first.messages.size() == 2; }, 10000));
  EXPECT_NE(first.messages[1].text.find("did not answer"), std::string::npos);
}

}  // namespace
}  // namespace sonarik::testing
