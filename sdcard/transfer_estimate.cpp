#include "sdcard/transfer_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sonarik {
namespace {

// Measured throughput relative to 115200 baud: higher speeds gain less than their ratio.
double speed_factor(int32_t baud) {
  switch (baud) {
    case 115200:
      return 1.42;
    case 300000:
      return 0.65;
    case 600000:
      return 0.37;
    case 900000:
    case 1200000:
      return 0.29;
    case 1500000:
      return 0.2;
    default:
      return 1;
  }
}

}  // namespace

double sound_transfer_minutes(int64_t sampleCount, int32_t baud) {
  return static_cast<double>(sampleCount) * 2 / 25000 / 60 * 1.7 * speed_factor(baud);
}

std::string minutes_seconds_text(double minutes) {
  // Sample counts are at most 2^31 per slot, so the minutes stay far inside long long.
  const double whole = std::floor(std::max(0.0, minutes));
  const int seconds = static_cast<int>(std::min(59.0, std::floor((minutes - whole) * 60)));
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02d", static_cast<long long>(whole), seconds);
  return text;
}

}  // namespace sonarik
