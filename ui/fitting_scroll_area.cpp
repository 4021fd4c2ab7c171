#include "ui/fitting_scroll_area.h"

#include <QScrollBar>

namespace sonarik {

FittingScrollArea::FittingScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setWidget(content);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
}

QSize FittingScrollArea::sizeHint() const {
  const int frame = 2 * frameWidth();
  return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
}

}  // namespace sonarik
