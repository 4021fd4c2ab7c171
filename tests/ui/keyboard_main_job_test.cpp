// The main job without the mouse: open a project, choose a sound for a slot, change a setting,
// write the card and save, by key presses alone. Each control is reached with Tab from wherever
// the focus stands, as a keyboard user reaches it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "tests/fixtures/fixtures.h"
#include "tests/ui/gui_fixture.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

// Presses Tab in the active window until `target` has the focus; false when it never comes.
bool tab_to(QWidget* target, int limit = 3000) {
  if (!target) return false;
  for (int press = 0; press < limit; ++press) {
    if (QApplication::focusWidget() == target) return true;
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : target->window(), Qt::Key_Tab);
  }
  return QApplication::focusWidget() == target;
}

TEST(KeyboardMainJob, OpenChooseSoundChangeWriteCardAndSave) {
  GuiFixture g;
  g.files.write("idle.wav", testing::make_wav(1, 44100, 16, 4000));
  const std::string project = g.write_project("truck.qtx");
  g.start();
  g.program.settings.soundDir = g.files.path();
  std::filesystem::create_directories(g.files.file("card"));
  g.program.settings.sdDrive = g.files.file("card");
  g.window->set_drive_probe([](const std::string&) {
    return DriveInfo{true, "QTX", 2'000'000'000};
  });
  g.window->resize(1280, 800);
  g.window->show();
  QApplication::setActiveWindow(g.window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(g.window.get()));

  g.chosenFiles.push_back(project);
  QTest::keyClick(g.window.get(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(g.project().filePath, project);

  // The row's open button brings the sound chooser; its name field and Enter take the file.
  auto* open = g.window->findChild<QToolButton*>("cmd_open(0)");
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(tab_to(open));
  bool chose = false;
  QTimer::singleShot(0, [&chose] {
    auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!chooser) return;
    QApplication::setActiveWindow(chooser);
    if (QTest::qWaitForWindowActive(chooser) &&
        tab_to(chooser->findChild<QLineEdit*>("txt_filename"), 20)) {
      QTest::keyClicks(QApplication::focusWidget(), "idle.wav");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      chose = true;
    }
    if (chooser->isVisible()) chooser->reject();  // never leave the test waiting on it
  });
  QTest::keyClick(open, Qt::Key_Space);
  ASSERT_TRUE(chose);
  int slot = -1;
  for (size_t n = 0; n < g.project().soundSlots.size(); ++n)
    if (g.project().soundSlots[n].fileName.find("idle.wav") != std::string::npos)
      slot = static_cast<int>(n);
  ASSERT_GE(slot, 0);
  // The offscreen platform has no window manager to hand the activation back from the chooser.
  QApplication::setActiveWindow(g.window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(g.window.get()));

  // The row's volume: typed, then left with Tab.
  auto* volume = g.window->findChild<QLineEdit*>("txt_volume(0)");
  ASSERT_TRUE(tab_to(volume));
  QTest::keyClick(volume, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(volume, "80");
  QTest::keyClick(volume, Qt::Key_Tab);
  EXPECT_EQ(g.project().soundSlots[static_cast<size_t>(slot)].volume, 80);

  g.window->poll_sd_card();
  auto* write = g.window->findChild<QPushButton*>("cmd_daten_uebertragen(0)");
  ASSERT_TRUE(tab_to(write));
  QTest::keyClick(write, Qt::Key_Space);
  for (const char* name : {"config.cfg", "sounds.cfg", "projekt.bak"})
    EXPECT_TRUE(g.files.exists(std::string("card/") + name)) << name;

  // The card's findings come up in their own window; Escape closes it.
  if (QWidget* findings = QApplication::activeWindow(); findings && findings != g.window.get()) {
    EXPECT_EQ(findings->objectName(), "frm_findings");
    QTest::keyClick(findings, Qt::Key_Escape);
    EXPECT_FALSE(findings->isVisible());
  }
  QApplication::setActiveWindow(g.window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(g.window.get()));
  QTest::keyClick(write, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(g.project().changed);
  EXPECT_NE(g.files.read("truck.qtx").find("idle.wav"), std::string::npos);
}

}  // namespace
}  // namespace sonarik
