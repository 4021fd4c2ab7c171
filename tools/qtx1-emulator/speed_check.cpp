#include "tools/qtx1-emulator/speed_check.h"

#include <cmath>
#include <string>

namespace sonarik::emulator {
namespace {

constexpr double kModuleClock = 12'000'000.0;

}  // namespace

int baud_code_of(unsigned rate) {
  if (rate == 0) return -1;
  return static_cast<int>(std::lround(kModuleClock / rate)) - 1;
}

bool speed_fits_code(unsigned rate, int code) {
  return code == kUnknownBaudCode || baud_code_of(rate) == code;
}

void check_frame_speed(unsigned rate, std::string_view what, Report& report) {
  if (rate != kFrameBaud)
    report.violation(std::string(what) + " came at " + std::to_string(rate) + " baud, not " +
                     std::to_string(kFrameBaud));
}

}  // namespace sonarik::emulator
