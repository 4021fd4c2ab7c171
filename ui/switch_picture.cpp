#include "ui/switch_picture.h"

#include <QPainter>
#include <algorithm>

namespace sonarik {

SwitchPicture::SwitchPicture(Lever lever, QWidget* parent) : QWidget(parent), lever_(lever) {}

QSize SwitchPicture::sizeHint() const {
  // As tall as a line of text, so a position's row keeps the height of its picker.
  const int height = fontMetrics().height() + 2;
  return {height * 3 / 4, height};
}

void SwitchPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  const QColor line = palette().color(group, QPalette::WindowText);

  // The body: a plate with the lever's round nut in its middle.
  const qreal bodyHeight = area.height() * 0.45;
  const QRectF body(area.left(), area.center().y() - bodyHeight / 2, area.width(), bodyHeight);
  painter.setPen(QPen(line, 1));
  painter.setBrush(palette().color(group, QPalette::Button));
  painter.drawRoundedRect(body, 2, 2);
  const qreal nut = body.height() * 0.5;
  painter.setBrush(palette().color(group, QPalette::Mid));
  painter.drawEllipse(body.center(), nut / 2, nut / 2);

  // The lever leans from the nut to the side it is thrown to, its knob at the end.
  const qreal knob = std::max<qreal>(2.0, area.width() * 0.22);
  const QPointF tip(area.center().x() + area.width() * 0.15,
                    lever_ == Lever::Up ? area.top() + knob : area.bottom() - knob);
  painter.setPen(
      QPen(line, std::max<qreal>(1.5, area.width() * 0.14), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(body.center(), tip);
  painter.setPen(QPen(line, 1));
  painter.setBrush(palette().color(group, QPalette::Highlight));
  painter.drawEllipse(tip, knob, knob);
}

}  // namespace sonarik
