// Bringing a tool window up in front, laid out for what it shows now.
#pragma once

#include <QWidget>

namespace sonarik {

inline void present_window(QWidget& window) {
  window.show();
  window.adjustSize();
  window.raise();
  window.activateWindow();
}

}  // namespace sonarik
