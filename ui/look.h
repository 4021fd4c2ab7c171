// The program's colours: the desktop's palette, or a dark one on request, and the rule that keeps
// a colour the windows choose themselves readable on whatever background the palette gives.
#pragma once

#include <QColor>

class QApplication;

namespace sonarik {

// Switches the whole program to a dark palette (on the Fusion style, which follows the palette
// everywhere), as a dark desktop theme would.
void use_dark_palette(QApplication& app);

// `wanted` when it reads well on `background`; otherwise the same hue moved towards white or
// black until it does. Text colours the program fixes go through this, so a dark theme keeps them
// readable.
QColor readable_on(const QColor& wanted, const QColor& background);

// The contrast ratio of two colours as the usual accessibility guidelines define it (1 to 21).
double contrast_ratio(const QColor& a, const QColor& b);

}  // namespace sonarik
