#include "ui/waveform_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/waveform_painting.h"

namespace sonarik {
namespace {

// Samples shown on each side of the seam: a few cycles of an engine's lowest tone.
constexpr size_t kSeamSide = 200;

void paint_frame(QPainter& painter, const QWidget& widget) {
  painter.fillRect(widget.rect(), widget.palette().color(QPalette::Base));
  painter.setPen(widget.palette().color(QPalette::Mid));
  painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
  const int middle = widget.rect().center().y();
  painter.drawLine(1, middle, widget.width() - 2, middle);
}

}  // namespace

WaveformPlot::WaveformPlot(QWidget* parent) : QWidget(parent) {
  setObjectName("pic_waveform");
  setMinimumSize(320, 120);
}

void WaveformPlot::show_samples(const std::vector<int16_t>* samples, double gain) {
  samples_ = samples;
  gain_ = gain;
  show_range(0, samples ? samples->size() : 0);
}

void WaveformPlot::show_range(size_t first, size_t count) {
  first_ = first;
  count_ = count;
  update();
}

void WaveformPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint_frame(painter, *this);
  if (!samples_ || count_ == 0 || first_ + count_ > samples_->size()) return;
  const QRect area = rect().adjusted(1, 4, -1, -4);
  paint_extremes(painter, area, column_extremes(samples_->data() + first_, count_, 1, area.width()),
                 palette().color(QPalette::Highlight), gain_);
}

SeamPlot::SeamPlot(QWidget* parent) : QWidget(parent) {
  setObjectName("pic_loop_seam");
  setMinimumSize(320, 100);
}

void SeamPlot::show_seam(std::vector<int16_t> tail, std::vector<int16_t> head, bool clicks) {
  const auto keep = [](std::vector<int16_t>& v, bool fromEnd) {
    if (v.size() <= kSeamSide) return;
    if (fromEnd)
      v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(kSeamSide));
    else
      v.resize(kSeamSide);
  };
  keep(tail, true);
  keep(head, false);
  tail_ = std::move(tail);
  head_ = std::move(head);
  clicks_ = clicks;
  update();
}

void SeamPlot::set_labels(const QString& end, const QString& start) {
  end_ = end;
  start_ = start;
  update();
}

void SeamPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint_frame(painter, *this);
  const size_t total = tail_.size() + head_.size();
  if (total < 2) return;
  const QRectF area = QRectF(rect()).adjusted(4, 18, -4, -6);
  const double step = area.width() / static_cast<double>(total - 1);
  const double middle = area.center().y();
  const double half = area.height() / 2;
  QPainterPath path;
  for (size_t i = 0; i < total; ++i) {
    const int16_t s = i < tail_.size() ? tail_[i] : head_[i - tail_.size()];
    const QPointF point(area.left() + static_cast<double>(i) * step, middle - s / 32768.0 * half);
    if (i == 0)
      path.moveTo(point);
    else
      path.lineTo(point);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
  painter.drawPath(path);
  // The seam itself, red where a listener hears it.
  const double seamX = area.left() + (static_cast<double>(tail_.size()) - 0.5) * step;
  painter.setPen(
      QPen(clicks_ ? QColor(220, 40, 40) : palette().color(QPalette::Mid), 1.5, Qt::DashLine));
  painter.drawLine(QPointF(seamX, 2), QPointF(seamX, height() - 2));
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QRectF(4, 2, seamX - 10, 16), Qt::AlignRight | Qt::AlignVCenter, end_);
  painter.drawText(QRectF(seamX + 6, 2, width() - seamX - 10, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   start_);
}

}  // namespace sonarik
