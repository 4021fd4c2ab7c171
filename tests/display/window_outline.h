// What a window covers on the screen: its frame. Qt keeps a frame it measured while the window
// manager was still building it (1x1) until the window next moves; the window itself then.
#pragma once

#include <QWidget>

namespace sonarik::testing {

inline QRect window_outline(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  return frame.contains(window.geometry()) ? frame : window.geometry();
}

}  // namespace sonarik::testing
