// A one-line label that shortens its text in the middle when it does not fit, with the whole
// text as tool tip; for paths, whose start and file name matter most.
#pragma once

#include <QLabel>

namespace sonarik {

class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;

  void set_full_text(const QString& text);
  const QString& full_text() const { return full_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void elide();
  QString full_;
};

}  // namespace sonarik
