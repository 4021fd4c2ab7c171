// The Edit menu in the offscreen platform: a rule chain started from the page is one step, and
// undoing back to the loaded state clears the changed mark. The project check before a card
// write lists its findings and asks before writing over an error; the card written is in sync.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "image/setting_search.h"
#include "tests/ui/gui_fixture.h"
#include "ui/config_page.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

constexpr int kConfigPage = 6;

TEST(EditMenu, UndoTakesBackTheWholeRuleChainAndRedoRepeatsIt) {
  GuiFixture g;
  g.start();
  g.window->show_page(kConfigPage);
  for (int t = 0; t < ConfigPage::kTabCount; ++t) g.window->config_page()->ensure_built(t);
  const Project before = g.project();
  ASSERT_FALSE(g.project().changed);
  QAction* undo = g.action("mnu_bearbeiten_undo");
  ASSERT_NE(undo, nullptr);
  const QString plainUndo = undo->text();

  auto* battery = g.window->findChild<QComboBox*>("cmb_akku");
  ASSERT_NE(battery, nullptr);
  battery->setCurrentIndex(15);
  emit battery->activated(15);  // the preset fills both thresholds as well
  ASSERT_NE(g.project().cv.value(213), before.cv.value(213));
  ASSERT_NE(g.project().cv.value(212), before.cv.value(212));
  const Project after = g.project();
  EXPECT_NE(undo->text(), plainUndo) << "the menu names the step";
  // By the caption the page shows for it, not by its CV number.
  const std::string caption = setting_caption(g.program.texts, *ControlId::parse("cmb_akku"));
  ASSERT_FALSE(caption.empty());
  EXPECT_EQ(undo->text().toStdString(), g.program.texts.text(1531) + ": " + caption);

  g.trigger("mnu_bearbeiten_undo");
  EXPECT_EQ(g.project().cv, before.cv);
  EXPECT_FALSE(g.project().changed);

  g.trigger("mnu_bearbeiten_redo");
  EXPECT_EQ(g.project().cv, after.cv);
  EXPECT_TRUE(g.project().changed);
}

TEST(EditMenu, SoundListAndNotesEditsAreStepsOfTheirOwnBackToTheSavedState) {
  GuiFixture g;
  g.start(g.write_project("p.qtx"));
  const Project saved = g.project();
  QAction* undo = g.action("mnu_bearbeiten_undo");
  const std::string undoWord = g.program.texts.text(1531);
  const auto undo_entry = [&] { return undo->text().toStdString(); };

  g.window->show_page(1);
  auto* output = g.window->findChild<QCheckBox*>("chk_ausgang3(0)");
  ASSERT_NE(output, nullptr);
  output->click();
  ASSERT_NE(g.project().soundSlots, saved.soundSlots);
  const std::string slotStep = undo_entry();
  EXPECT_EQ(slotStep.rfind(undoWord + ": " + g.program.texts.text(1503), 0), 0u) << slotStep;

  g.window->show_page(7);
  auto* notes = g.window->findChild<QPlainTextEdit*>("txt_notiz");
  ASSERT_NE(notes, nullptr);
  QTest::keyClicks(notes, "Hitch");
  ASSERT_EQ(g.project().notes, "Hitch");
  EXPECT_EQ(undo_entry(), slotStep) << "typing is one step, taken when the notes are left";
  QFocusEvent left(QEvent::FocusOut, Qt::PopupFocusReason);  // as the menu takes the focus
  QApplication::sendEvent(notes, &left);
  EXPECT_EQ(undo_entry(), undoWord + ": " + g.program.texts.text(21));

  g.trigger("mnu_bearbeiten_undo");
  EXPECT_EQ(g.project().notes, saved.notes);
  EXPECT_NE(g.project().soundSlots, saved.soundSlots) << "only the notes step was undone";
  EXPECT_EQ(undo_entry(), slotStep);
  g.trigger("mnu_bearbeiten_undo");
  EXPECT_EQ(g.project().soundSlots, saved.soundSlots);
  EXPECT_FALSE(g.project().changed);
  g.window->show_page(1);
  EXPECT_FALSE(output->isChecked()) << "the row shows the slot as it was";
}

// A started window whose card drive is the fixture's file folder, with a card in it.
void start_with_card(GuiFixture& g) {
  g.start();
  g.program.settings.sdDrive = g.files.path();
  g.window->set_drive_probe([](const std::string&) {
    return DriveInfo{true, "QTX", 15'523'000'000};
  });
  g.window->poll_sd_card();
}

TEST(ProjectCheckBeforeWriting, AnErrorAsksAndTheFindingsAreListed) {
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    GuiFixture g;
    start_with_card(g);
    // A sound file removed after the project was loaded.
    g.project().slot(5).fileName = g.files.file("gone.wav");
    g.answers.push_back(answer);
    g.window->findChild<QPushButton*>("cmd_daten_uebertragen(0)")->click();

    ASSERT_FALSE(g.messages.empty());
    EXPECT_EQ(g.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(g.messages[0].text, g.program.texts.text(1540));
    auto* list = g.window->findChild<QListWidget*>("lst_findings");
    ASSERT_NE(list, nullptr);
    const QString entries = [&] {
      QString all;
      for (int i = 0; i < list->count(); ++i) all += list->item(i)->text() + "\n";
      return all;
    }();
    EXPECT_TRUE(entries.contains("gone.wav")) << entries.toStdString();
    EXPECT_EQ(g.files.exists("config.cfg"), answer == Answer::Yes);
  }
}

TEST(CompareWithTheCard, AFreshlyWrittenCardIsInSyncAndAnEditIsNamed) {
  GuiFixture g;
  start_with_card(g);
  g.window->findChild<QPushButton*>("cmd_daten_uebertragen(0)")->click();
  ASSERT_TRUE(g.files.exists("config.cfg"));
  g.messages.clear();
  g.trigger("mnu_sdcard_compare");
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0].text, g.program.texts.text(1513));

  g.project().cv.set(213, 12);
  g.messages.clear();
  g.trigger("mnu_sdcard_compare");
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_NE(g.messages[0].text.find("(CV 213): "), std::string::npos) << g.messages[0].text;
}

}  // namespace
}  // namespace sonarik
