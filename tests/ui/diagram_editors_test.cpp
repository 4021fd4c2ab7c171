// The diagrams of the configuration page driven like a user would: the mouse drags a handle,
// the keyboard moves the focused one, and the project follows through the edit path.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "core/cv_blocks.h"
#include "tests/ui/gui_fixture.h"
#include "ui/config_page.h"
#include "ui/driving_sound_diagram.h"
#include "ui/main_context.h"
#include "ui/threshold_diagram.h"
#include "ui/throttle_curve_editor.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

constexpr int kConfigPage = 6;
constexpr int kDrivingSoundTab = 2;
constexpr int kChannelTab = 5;

struct DiagramFixture : GuiFixture {
  DiagramFixture() {
    start();
    window->show_page(kConfigPage);
    window->config_page()->tabs()->setCurrentIndex(kDrivingSoundTab);
    window->config_page()->tabs()->setCurrentIndex(kChannelTab);
    window->config_page()->tabs()->setCurrentIndex(kDrivingSoundTab);
  }
};

void send_mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// The offscreen window need not be active, so the focus arrives as the event itself.
void focus_in(QWidget* w) {
  QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(w, &event);
}

TEST(DiagramEditors, DraggingTheFirstBoundaryFollowsThePointerAndStopsAtItsLimit) {
  DiagramFixture g;
  CvSettings& cv = g.project().cv;
  cv.set(44, 127);
  cv.set(10, 5);
  cv.set(11, 3);
  cv.set(14, 2);
  cv.set(16, 170);
  cv.set(17, 212);
  DrivingSoundDiagram* fg = g.window->config_page()->driving_sound_diagram();
  ASSERT_NE(fg, nullptr);
  fg->resize(900, 400);
  g.project().changed = false;
  // The whole drag is one step of the undo history, named when the button is let go.
  int steps = 0;
  QObject::connect(&g.program.context.notifier, &MainNotifier::edited, [&steps] { ++steps; });

  const QPointF handle = driving_sound_handle_centre(fg->size(), cv, 16);
  send_mouse(fg, QEvent::MouseMove, handle, Qt::NoButton);
  EXPECT_FALSE(fg->label()->text().isEmpty());
  send_mouse(fg, QEvent::MouseButtonPress, handle, Qt::LeftButton);
  EXPECT_EQ(fg->cursor().shape(), Qt::CrossCursor);

  // A few pixels to the left: the boundary follows.
  send_mouse(fg, QEvent::MouseMove, handle - QPointF(20, 0), Qt::LeftButton);
  const int followed = cv.integer(16);
  EXPECT_LT(followed, 170);
  EXPECT_GT(followed, 137);
  EXPECT_TRUE(g.project().changed);
  // Pixel by pixel to the left edge: it stops at neutral + dead band + gap + 2.
  for (double x = handle.x() - 20; x >= 0; x -= 1)
    send_mouse(fg, QEvent::MouseMove, QPointF(x, handle.y()), Qt::LeftButton);
  EXPECT_EQ(cv.integer(16), 137);
  EXPECT_EQ(steps, 0);
  send_mouse(fg, QEvent::MouseButtonRelease, QPointF(0, handle.y()), Qt::NoButton);
  EXPECT_EQ(steps, 1);
  EXPECT_NE(fg->cursor().shape(), Qt::CrossCursor);
  EXPECT_TRUE(fg->label()->text().isEmpty());
}

TEST(DiagramEditors, KeyboardWalksTheHandlesAndMovesThem) {
  DiagramFixture g;
  CvSettings& cv = g.project().cv;
  cv.set(14, 0);
  cv.set(15, 0);  // one stage each way: only the four speed points are handles
  cv.set(34, 100);
  cv.set(35, 299);
  DrivingSoundDiagram* fg = g.window->config_page()->driving_sound_diagram();
  fg->setFocus(Qt::TabFocusReason);
  focus_in(fg);
  QTest::keyClick(fg, Qt::Key_Up);
  EXPECT_EQ(cv.integer(34), 101);
  QTest::keyClick(fg, Qt::Key_Tab);
  QTest::keyClick(fg, Qt::Key_Up);
  QTest::keyClick(fg, Qt::Key_Up);  // 300 is the top
  EXPECT_EQ(cv.integer(35), 300);
  EXPECT_TRUE(fg->label()->text().endsWith("300%"));

  // A boundary that a smaller stage count took away is not moved by the keys.
  cv.set(14, 1);
  cv.set(16, 200);
  cv.set(17, 255);
  QTest::keyClick(fg, Qt::Key_Backtab);  // back over the reverse start point
  QTest::keyClick(fg, Qt::Key_Backtab);  // to the FG1/FG2 boundary
  QTest::keyClick(fg, Qt::Key_Right);
  ASSERT_EQ(cv.integer(16), 201);
  cv.set(14, 0);
  QTest::keyClick(fg, Qt::Key_Right);
  EXPECT_EQ(cv.integer(16), 201);
}

TEST(DiagramEditors, LiveThrottleLineFollowsTheDiagnosisWindow) {
  DiagramFixture g;
  DrivingSoundDiagram* fg = g.window->config_page()->driving_sound_diagram();
  emit g.program.context.notifier.liveTablePositionChanged(100);
  EXPECT_EQ(fg->live_position(), 100);
  emit g.program.context.notifier.liveTablePositionChanged(-1);
  EXPECT_EQ(fg->live_position(), -1);
}

TEST(DiagramEditors, ThresholdMovesWithTheKeyboardWithinItsRange) {
  DiagramFixture g;
  g.window->config_page()->tabs()->setCurrentIndex(kChannelTab);
  ThresholdDiagram* prop = g.window->config_page()->threshold_diagram();
  ASSERT_NE(prop, nullptr);
  CvSettings& cv = g.project().cv;
  const int first = channel_threshold_cv(3);  // the page opens on Prop #3
  cv.set(first, 60);
  cv.set(first + 1, 6);
  cv.set(first + 2, 30);
  cv.set(first + 3, 80);
  prop->setFocus(Qt::TabFocusReason);
  focus_in(prop);
  QTest::keyClick(prop, Qt::Key_Up);  // T1
  EXPECT_EQ(cv.integer(first), 61);
  QTest::keyClick(prop, Qt::Key_Tab);  // T2 may not go below 5
  for (int i = 0; i < 3; ++i) QTest::keyClick(prop, Qt::Key_Down);
  EXPECT_EQ(cv.integer(first + 1), 5);
  QTest::keyClick(prop, Qt::Key_Tab);
  QTest::keyClick(prop, Qt::Key_Tab);  // T4 counts downwards: the down key makes it larger
  QTest::keyClick(prop, Qt::Key_Down);
  EXPECT_EQ(cv.integer(first + 3), 81);
}

TEST(DiagramEditors, ThrottleFieldClampsTo100AndMarksTheProject) {
  DiagramFixture g;
  ThrottleCurveEditor* curves = g.window->config_page()->throttle_curves();
  ASSERT_NE(curves, nullptr);
  auto* field = curves->findChild<QLineEdit*>("txt_gas_v(3)");
  ASSERT_NE(field, nullptr);
  g.project().changed = false;
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "1x50");
  EXPECT_EQ(field->text().toStdString(), "100");
  EXPECT_EQ(g.project().cv.integer(753), 100);
  EXPECT_TRUE(g.project().changed);
}

// A screen reader meets each handle of both pictures as a slider with the setting's name and
// value, and follows the focus from handle to handle.
TEST(DiagramEditors, HandlesAreAccessibleItemsWithNameAndValue) {
  DiagramFixture g;
  g.window->config_page()->tabs()->setCurrentIndex(kChannelTab);
  ThresholdDiagram* prop = g.window->config_page()->threshold_diagram();
  DrivingSoundDiagram* fg = g.window->config_page()->driving_sound_diagram();
  ASSERT_TRUE(prop && fg);
  const int first = channel_threshold_cv(3);  // the page opens on Prop #3
  g.project().cv.set(first + 1, 6);
  for (QWidget* picture : {static_cast<QWidget*>(prop), static_cast<QWidget*>(fg)}) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(picture);
    ASSERT_NE(face, nullptr);
    ASSERT_GT(face->childCount(), 1) << picture->objectName().toStdString();
    QStringList names;
    for (int i = 0; i < face->childCount(); ++i) {
      QAccessibleInterface* handle = face->child(i);
      ASSERT_NE(handle, nullptr);
      EXPECT_EQ(handle, face->child(i));  // the same object every time
      EXPECT_EQ(handle->role(), QAccessible::Slider);
      EXPECT_FALSE(handle->text(QAccessible::Name).isEmpty()) << i;
      EXPECT_FALSE(handle->text(QAccessible::Value).isEmpty()) << i;
      EXPECT_EQ(handle->parent(), face);
      names << handle->text(QAccessible::Name);
    }
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(", ").toStdString();
  }
  QAccessibleInterface* thresholds = QAccessible::queryAccessibleInterface(prop);
  EXPECT_EQ(thresholds->child(1)->text(QAccessible::Value), "6");
  prop->setFocus(Qt::TabFocusReason);
  focus_in(prop);
  QTest::keyClick(prop, Qt::Key_Tab);
  EXPECT_EQ(prop->focused_handle(), 1);
}

// Tab runs through each row as it reads: reverse (left), forward (right), then the next row.
TEST(DiagramEditors, ThrottleFieldsTabAlongEachRow) {
  DiagramFixture g;
  ThrottleCurveEditor* curves = g.window->config_page()->throttle_curves();
  ASSERT_NE(curves, nullptr);
  const auto next_field = [](QWidget* from) {
    QWidget* w = from->nextInFocusChain();
    while (w != from && !qobject_cast<QLineEdit*>(w)) w = w->nextInFocusChain();
    return w->objectName().toStdString();
  };
  const std::pair<const char*, const char*> steps[] = {{"txt_gas_r(0)", "txt_gas_v(0)"},
                                                       {"txt_gas_v(0)", "txt_gas_r(1)"},
                                                       {"txt_gas_r(9)", "txt_gas_v(9)"},
                                                       {"txt_gas_r(10)", "txt_gas_v(10)"}};
  for (auto [from, to] : steps) {
    auto* field = curves->findChild<QLineEdit*>(from);
    ASSERT_NE(field, nullptr) << from;
    EXPECT_EQ(next_field(field), to) << from;
  }
}

}  // namespace
}  // namespace sonarik
