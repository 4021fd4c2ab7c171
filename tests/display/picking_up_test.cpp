// The program picks up where the user left it: the last project and the windows' places come
// back in the next run, each window inside the screen even when the last run had a larger one.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <memory>
#include <string>

#include "tests/display/window_outline.h"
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
    QRect left;   // where the window was left
    bool byUser;  // false: the place a run on a larger screen stored, fitted into this one
  };
  const Case cases[] = {
      {"moved and resized", QRect(area.topLeft() + QPoint(60, 80), smallest + QSize(30, 40)), true},
      {"from a larger screen", QRect(-400, -300, area.width() + 900, area.height() + 700), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<GuiFixture> second;
    if (c.byUser) {
      DiagnosisWindow& diagnosis = first.window->diagnosis_window();
      diagnosis.open(DiagnosisSource::SdCard, false);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&diagnosis));
      diagnosis.setGeometry(c.left);
      EXPECT_TRUE(QTest::qWaitFor([&] { return diagnosis.geometry() == c.left; }, 2000));
      diagnosis.close();
      second = next_run(first);
    } else {
      second = std::make_unique<GuiFixture>();
      second->write_settings(QString("[WINDOWS]\r\nfrm_diagnose=%1,%2,%3,%4\r\n")
                                 .arg(c.left.x())
                                 .arg(c.left.y())
                                 .arg(c.left.width())
                                 .arg(c.left.height())
                                 .toStdString());
    }
    second->start();
    DiagnosisWindow& again = second->window->diagnosis_window();
    again.open(DiagnosisSource::SdCard, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    if (c.byUser)
      EXPECT_TRUE(QTest::qWaitFor([&] { return again.geometry() == c.left; }, 2000))
          << again.geometry().x() << "," << again.geometry().y();
    else
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return area.contains(testing::window_outline(again)); }, 2000));
    again.close();
  }
}

}  // namespace
}  // namespace sonarik
