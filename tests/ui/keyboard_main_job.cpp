#include "tests/ui/keyboard_main_job.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "tests/fixtures/fixtures.h"
#include "tests/ui/gui_fixture.h"

namespace sonarik::testing {
namespace {

// Presses Tab until `target` has the focus; false when it never comes.
bool tab_to(KeyDriver& keys, QWidget* target, int limit = 3000) {
  if (!target) return false;
  for (int press = 0; press < limit; ++press) {
    QWidget* was = QApplication::focusWidget();
    if (was == target) return true;
    keys.press(Qt::Key_Tab, Qt::NoModifier, [was] { return QApplication::focusWidget() != was; });
  }
  return QApplication::focusWidget() == target;
}

QWidget* shown_window(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

void run_keyboard_main_job(GuiFixture& g, KeyDriver& keys) {
  g.files.write("idle.wav", make_wav(1, 44100, 16, 4000));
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
  ASSERT_TRUE(keys.activate(*g.window));

  g.chosenFiles.push_back(project);
  ASSERT_TRUE(
      keys.press(Qt::Key_O, Qt::ControlModifier, [&] { return g.project().filePath == project; }));

  // The row's open button brings the sound chooser; its name field and Enter take the file.
  auto* open = g.window->findChild<QToolButton*>("cmd_open(0)");
  ASSERT_TRUE(tab_to(keys, open));
  bool chose = false;
  // The chooser runs its own event loop: it is driven from a timer that finds it there.
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!chooser) return;
    driver.stop();
    auto* name = chooser->findChild<QLineEdit*>("txt_filename");
    if (keys.activate(*chooser) && tab_to(keys, name, 20) &&
        keys.type("idle.wav", [name] { return name->text() == "idle.wav"; }))
      chose =
          keys.press(Qt::Key_Return, Qt::NoModifier, [chooser] { return !chooser->isVisible(); });
    if (chooser->isVisible()) chooser->reject();  // never leave the test waiting on it
  });
  driver.start(10);
  int slot = -1;
  const auto chosen_slot = [&] {
    for (size_t n = 0; n < g.project().soundSlots.size(); ++n)
      if (g.project().soundSlots[n].fileName.find("idle.wav") != std::string::npos)
        slot = static_cast<int>(n);
    return slot >= 0;
  };
  keys.press(Qt::Key_Space, Qt::NoModifier, [&] { return chose && chosen_slot(); });
  driver.stop();
  ASSERT_TRUE(chose);
  ASSERT_GE(slot, 0);
  ASSERT_TRUE(keys.activate(*g.window));

  // The row's volume: typed over, then left with Tab.
  auto* volume = g.window->findChild<QLineEdit*>("txt_volume(0)");
  ASSERT_TRUE(tab_to(keys, volume));
  ASSERT_TRUE(keys.press(Qt::Key_A, Qt::ControlModifier,
                         [volume] { return volume->selectedText() == volume->text(); }));
  ASSERT_TRUE(keys.type("80", [volume] { return volume->text() == "80"; }));
  const auto volume_of_slot = [&] {
    return g.project().soundSlots[static_cast<size_t>(slot)].volume;
  };
  EXPECT_TRUE(keys.press(Qt::Key_Tab, Qt::NoModifier, [&] { return volume_of_slot() == 80; }));

  g.window->poll_sd_card();
  auto* write = g.window->findChild<QPushButton*>("cmd_daten_uebertragen(0)");
  ASSERT_TRUE(tab_to(keys, write));
  const auto card_written = [&] { return g.files.exists("card/projekt.bak"); };
  EXPECT_TRUE(keys.press(Qt::Key_Space, Qt::NoModifier, card_written));
  for (const char* name : {"config.cfg", "sounds.cfg", "projekt.bak"})
    EXPECT_TRUE(g.files.exists(std::string("card/") + name)) << name;

  // The card's findings come up in their own window; Escape closes it.
  if (QWidget* findings = shown_window("frm_findings")) {
    ASSERT_TRUE(keys.activate(*findings));
    EXPECT_TRUE(
        keys.press(Qt::Key_Escape, Qt::NoModifier, [findings] { return !findings->isVisible(); }));
  }
  ASSERT_TRUE(keys.activate(*g.window));
  EXPECT_TRUE(keys.press(Qt::Key_S, Qt::ControlModifier, [&] { return !g.project().changed; }));
  EXPECT_NE(g.files.read("truck.qtx").find("idle.wav"), std::string::npos);
}

}  // namespace sonarik::testing
