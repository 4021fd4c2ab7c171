// The program picks up where the user left it: the last project and the windows' places come
// back in the next run, each window inside the screen even when the last run had a larger one.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <memory>
#include <string>

#include "tests/ui/gui_fixture.h"
#include "ui/diagnosis_window.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

// The next run of the program: a fresh window over the settings the last one left.
std::unique_ptr<GuiFixture> next_run(const GuiFixture& last) {
  auto next = std::make_unique<GuiFixture>();
  next->write_settings(last.home.read("soundmodul.ini"));
  return next;
}

TEST(PickingUp, TheProjectOpenAtTheEndIsOpenAtTheNextStart) {
  GuiFixture first;
  const std::string path = first.write_project("tractor.qtx", "the one to reopen");
  first.start();
  first.chosenFiles.push_back(path);
  first.trigger("mnu_datei_oeffnen");
  ASSERT_EQ(first.project().filePath, path);
  ASSERT_TRUE(first.window->close());

  auto second = next_run(first);
  second->start();
  EXPECT_EQ(second->project().filePath, path);
  EXPECT_EQ(second->project().notes, "the one to reopen");
  EXPECT_TRUE(second->messages.empty());
}

TEST(PickingUp, AWindowReturnsWhereItWasLeftAndInsideTheScreen) {
  GuiFixture first;
  first.start();
  const QRect area = first.window->screen()->availableGeometry();
  const QSize smallest = first.window->diagnosis_window().minimumSizeHint();
  struct Case {
    const char* what;
    QRect left;  // where the user left the window
    bool same;   // false: a place from a larger screen, fitted into this one
  };
  const Case cases[] = {
      {"moved and resized", QRect(area.topLeft() + QPoint(60, 80), smallest + QSize(30, 40)), true},
      {"from a larger screen", QRect(-400, -300, area.width() + 900, area.height() + 700), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagnosisWindow& diagnosis = first.window->diagnosis_window();
    diagnosis.open(DiagnosisSource::SdCard, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&diagnosis));
    diagnosis.setGeometry(c.left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return diagnosis.geometry() == c.left; }, 2000));
    diagnosis.close();

    auto second = next_run(first);
    second->start();
    DiagnosisWindow& again = second->window->diagnosis_window();
    again.open(DiagnosisSource::SdCard, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    // A window manager that draws no frame leaves the wait to its bound.
    static_cast<void>(
        QTest::qWaitFor([&] { return again.frameGeometry() != again.geometry(); }, 1000));
    if (c.same)
      EXPECT_EQ(again.geometry(), c.left);
    else
      EXPECT_TRUE(area.contains(again.frameGeometry()));
    again.close();
  }
}

}  // namespace
}  // namespace sonarik
