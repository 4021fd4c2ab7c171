// Drawing a sound as the familiar band of its lowest and highest sample per pixel column, from
// the samples themselves or from an envelope of min/max pairs.
#pragma once

#include <QColor>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

namespace sonarik {

// The min and max per column of `count` items, item i being values[i * step .. i * step + step)
// (step 1 for samples, 2 for min/max pairs). Fewer items than columns stretch over them.
std::vector<int16_t> column_extremes(const int16_t* values, size_t count, size_t step, int columns);

// Draws min/max pairs, one per column from the area's left, around its centre line; `gain`
// scales the samples (a slot's volume) and what passes full scale is drawn in `clipColour`.
void paint_extremes(QPainter& painter, const QRect& area, const std::vector<int16_t>& extremes,
                    const QColor& colour, double gain = 1, const QColor& clipColour = Qt::red);

}  // namespace sonarik
