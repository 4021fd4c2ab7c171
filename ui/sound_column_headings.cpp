#include "ui/sound_column_headings.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace sonarik {
namespace {

constexpr int kPadding = 6;

}  // namespace

SoundColumnHeadings::SoundColumnHeadings(QWidget* parent) : QWidget(parent) {
  setObjectName("pic_label_sound");
  setAttribute(Qt::WA_Hover);
}

QFont SoundColumnHeadings::heading_font() const {
  QFont f = font();
  f.setPointSizeF(f.pointSizeF() * 0.9);
  return f;
}

void SoundColumnHeadings::set_headings(std::vector<Heading> headings) {
  headings_ = std::move(headings);
  updateGeometry();
  update();
}

QSize SoundColumnHeadings::sizeHint() const {
  const QFontMetrics metrics(heading_font());
  int longest = metrics.horizontalAdvance("Output 16");
  for (const Heading& h : headings_) longest = std::max(longest, metrics.horizontalAdvance(h.text));
  return {400, longest + 2 * kPadding};
}

void SoundColumnHeadings::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(heading_font());
  painter.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics metrics(painter.font());
  for (const Heading& h : headings_) {
    // Text runs upwards from the bottom, centred over its column.
    painter.save();
    painter.translate(h.x + (h.width + metrics.ascent() - metrics.descent()) / 2.0,
                      height() - kPadding);
    painter.rotate(-90);
    painter.drawText(0, 0, h.text);
    painter.restore();
  }
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, height() - 1, width(), height() - 1);
}

bool SoundColumnHeadings::event(QEvent* event) {
  if (event->type() == QEvent::HoverEnter && entered_) entered_();
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  QString tip;
  for (const Heading& h : headings_)
    if (h.output > 0 && help->pos().x() >= h.x && help->pos().x() < h.x + h.width && remarks_)
      tip = remarks_(h.output);
  if (tip.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), tip, this);
  return true;
}

}  // namespace sonarik
