#include "ui/waveform_thumb.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/waveform_painting.h"

namespace sonarik {

WaveformThumb::WaveformThumb(int index, QWidget* parent) : QWidget(parent) {
  setObjectName(QString("pic_waveform(%1)").arg(index));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void WaveformThumb::show_sound(std::shared_ptr<const SoundMeasurement> measurement, int volume,
                               bool measuring) {
  measurement_ = std::move(measurement);
  volume_ = volume;
  measuring_ = measuring;
  update();
}

void WaveformThumb::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect().adjusted(1, 2, -1, -2);
  const QColor ink = palette().color(QPalette::WindowText);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  if (hasFocus()) {
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (!measurement_) {
    if (!measuring_) return;
    painter.setPen(QPen(ink, 1, Qt::DotLine));
    painter.drawLine(area.left(), area.center().y(), area.right(), area.center().y());
    return;
  }
  const auto& envelope = measurement_->envelope;
  paint_extremes(painter, area,
                 column_extremes(envelope.data(), envelope.size() / 2, 2, area.width()), ink,
                 volume_ / 100.0);
}

void WaveformThumb::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

void WaveformThumb::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Space) {
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace sonarik
