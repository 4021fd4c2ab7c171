// The main job by keyboard alone, with the keys handed straight to Qt in the offscreen platform
// (tests/display/ runs it with keys typed through an X server).
#include "tests/ui/keyboard_main_job.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tests/ui/gui_fixture.h"

namespace sonarik {
namespace {

using testing::GuiFixture;
using testing::wait_for;

constexpr int kBoundMs = 5000;

class QtKeys : public testing::KeyDriver {
 public:
  bool press(Qt::Key key, Qt::KeyboardModifiers modifiers,
             const std::function<bool()>& done) override {
    QTest::keyClick(target(), key, modifiers);
    return wait_for(done, kBoundMs);
  }
  bool type(const QString& text, const std::function<bool()>& done) override {
    QTest::keyClicks(target(), text);
    return wait_for(done, kBoundMs);
  }
  // The offscreen platform has no window manager to hand the activation over.
  bool activate(QWidget& window) override {
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
  }

 private:
  static QWidget* target() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : QApplication::activeWindow();
  }
};

TEST(KeyboardMainJob, OpenChooseSoundChangeWriteCardAndSave) {
  GuiFixture g;
  QtKeys keys;
  testing::run_keyboard_main_job(g, keys);
}

}  // namespace
}  // namespace sonarik
