// The main job without the mouse: open a project, choose a sound for a slot, change a setting,
// write the card and save, by key presses alone. Each control is reached with Tab from wherever
// the focus stands, as a keyboard user reaches it. The same job runs with keys handed straight
// to Qt (offscreen) and with keys typed through the X server (on a real display).
#pragma once

#include <QString>
#include <Qt>
#include <functional>

class QWidget;

namespace sonarik::testing {

struct GuiFixture;

class KeyDriver {
 public:
  virtual ~KeyDriver() = default;
  // Presses and releases `key` (with `modifiers`) where the keyboard focus is; true once `done`
  // holds, within a bound.
  virtual bool press(Qt::Key key, Qt::KeyboardModifiers modifiers,
                     const std::function<bool()>& done) = 0;
  // Types `text` (plain ASCII) where the keyboard focus is; true once `done` holds.
  virtual bool type(const QString& text, const std::function<bool()>& done) = 0;
  // Makes `window` the one the keys go to; true once it is.
  virtual bool activate(QWidget& window) = 0;
};

// Runs the job on a started fixture's window; reports through GoogleTest.
void run_keyboard_main_job(GuiFixture& g, KeyDriver& keys);

}  // namespace sonarik::testing
