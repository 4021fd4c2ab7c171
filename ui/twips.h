// The configuration pictures are laid out in twips, 1/15 of a pixel at 96 dpi; the painters
// work in device-independent pixels, so high-density screens stay sharp.
#pragma once

namespace sonarik {

inline constexpr double kTwipsPerPixel = 15.0;

}  // namespace sonarik
