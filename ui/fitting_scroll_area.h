// A scrolling frame around content that is taller or wider than a small screen leaves room for:
// it asks for the content's whole size, so on a large screen the window opens showing all of
// it, and scrolls only when the window had to be made smaller.
#pragma once

#include <QScrollArea>

namespace sonarik {

class FittingScrollArea : public QScrollArea {
 public:
  FittingScrollArea(QWidget* content, QWidget* parent);
  QSize sizeHint() const override;
};

}  // namespace sonarik
