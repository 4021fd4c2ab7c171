// The main job by keyboard alone on a real X server: every key is typed through the server's
// test extension, so it reaches the window as a keyboard's keys do, through the window manager's
// focus and Qt's own handling of X events.
#include "tests/ui/keyboard_main_job.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>

#include "tests/display/x_keyboard.h"
#include "tests/ui/gui_fixture.h"

namespace sonarik {
namespace {

using testing::GuiFixture;
using testing::wait_for;

constexpr int kBoundMs = 10000;

class XKeys : public testing::KeyDriver {
 public:
  bool usable() const { return keyboard_.usable(); }

  bool press(Qt::Key key, Qt::KeyboardModifiers modifiers,
             const std::function<bool()>& done) override {
    keyboard_.tap(keysym_name(key).c_str(), modifiers & Qt::ControlModifier);
    keyboard_.sync();
    return wait_for(done, kBoundMs);
  }
  bool type(const QString& text, const std::function<bool()>& done) override {
    keyboard_.type(text.toStdString());
    keyboard_.sync();
    return wait_for(done, kBoundMs);
  }
  // As a user brings a window forward: the window manager hands it the focus. The keys go where
  // the server has its focus, so both the server and Qt must have seen the hand-over.
  bool activate(QWidget& window) override {
    window.raise();
    window.activateWindow();
    const unsigned long id = window.winId();
    return wait_for([&] { return keyboard_.focus_window() == id && window.isActiveWindow(); },
                    kBoundMs);
  }

 private:
  static std::string keysym_name(Qt::Key key) {
    static const std::map<Qt::Key, std::string> kNames = {{Qt::Key_Tab, "Tab"},
                                                          {Qt::Key_Space, "space"},
                                                          {Qt::Key_Return, "Return"},
                                                          {Qt::Key_Escape, "Escape"}};
    const auto found = kNames.find(key);
    if (found != kNames.end()) return found->second;
    // A letter as pressed without Shift.
    return std::string(1, static_cast<char>('a' + (key - Qt::Key_A)));
  }

  testing::XKeyboard keyboard_;
};

TEST(KeyboardMainJob, OpenChooseSoundChangeWriteCardAndSaveWithRealKeys) {
  XKeys keys;
  ASSERT_TRUE(keys.usable()) << "no X server with the test extension";
  GuiFixture g;
  testing::run_keyboard_main_job(g, keys);
}

}  // namespace
}  // namespace sonarik
