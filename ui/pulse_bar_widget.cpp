#include "ui/pulse_bar_widget.h"

#include <QPainter>

#include "link/diagnosis_frame.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

const QColor kBarColour(176, 176, 255);

}  // namespace

PulseBarWidget::PulseBarWidget(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PulseBarWidget::set_bar(const PulseBar& bar) {
  const QString text = qt(bar.text);
  if (text == text_ && bar.percent == percent_) return;
  text_ = text;
  percent_ = bar.percent;
  update();
}

QSize PulseBarWidget::sizeHint() const {
  return {fontMetrics().horizontalAdvance("0.000 ms") + 40, fontMetrics().height() + 4};
}

void PulseBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(frame, isEnabled() ? Qt::white : palette().color(QPalette::Window));
  if (isEnabled()) {
    // The text is drawn after the bar, black on light blue, so it stays readable over it.
    painter.fillRect(QRect(1, 1, (frame.width() - 1) * percent_ / 100, frame.height() - 1),
                     kBarColour);
    painter.setPen(Qt::black);
    painter.drawText(frame, Qt::AlignCenter, text_);
  }
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
}

}  // namespace sonarik
