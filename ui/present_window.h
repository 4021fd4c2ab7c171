// Bringing a tool window up in front, laid out for what it shows now.
#pragma once

#include <QWidget>

namespace sonarik {

// A window that opens now gets the size its content asks for; the window places then put it
// where the user left it and inside the screen. One already open keeps the size it has.
inline void present_window(QWidget& window) {
  // (adjustSize() would hold a window to two thirds of the screen, as if the screen were small.)
  if (!window.isVisible()) window.resize(window.sizeHint());
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace sonarik
