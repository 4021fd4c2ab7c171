// The picture of one multiswitch position: a toggle switch with its lever up or down, so the
// positions read like the switches on the transmitter. Drawn from the palette, so it follows
// the light and dark look and the scale.
#pragma once

#include <QWidget>

namespace sonarik {

class SwitchPicture : public QWidget {
 public:
  enum class Lever { Up, Down };
  SwitchPicture(Lever lever, QWidget* parent);

  Lever lever() const { return lever_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Lever lever_;
};

}  // namespace sonarik
