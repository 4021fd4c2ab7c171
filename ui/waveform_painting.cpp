#include "ui/waveform_painting.h"

#include <QPainter>
#include <algorithm>

namespace sonarik {

std::vector<int16_t> column_extremes(const int16_t* values, size_t count, size_t step,
                                     int columns) {
  std::vector<int16_t> extremes;
  if (count == 0 || columns <= 0) return extremes;
  const auto n = static_cast<size_t>(columns);
  extremes.reserve(2 * n);
  for (size_t c = 0; c < n; ++c) {
    const size_t first = c * count / n;
    const size_t last = std::max(first + 1, (c + 1) * count / n);
    const auto [low, high] = std::minmax_element(values + first * step, values + last * step);
    extremes.push_back(*low);
    extremes.push_back(*high);
  }
  return extremes;
}

void paint_extremes(QPainter& painter, const QRect& area, const std::vector<int16_t>& extremes,
                    const QColor& colour, double gain, const QColor& clipColour) {
  const double middle = area.top() + area.height() / 2.0;
  const double half = area.height() / 2.0 - 1;
  const auto y_of = [&](double sample) {
    return static_cast<int>(middle - std::clamp(sample * gain / 32768, -1.0, 1.0) * half);
  };
  for (size_t c = 0; c + 1 < extremes.size() && static_cast<int>(c / 2) < area.width(); c += 2) {
    const double low = extremes[c], high = extremes[c + 1];
    const bool clips = high * gain > 32767 || low * gain < -32768;
    painter.setPen(clips ? clipColour : colour);
    const int x = area.left() + static_cast<int>(c / 2);
    painter.drawLine(x, y_of(high), x, std::max(y_of(low), y_of(high) + 1));
  }
}

}  // namespace sonarik
