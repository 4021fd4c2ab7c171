#include "core/window_place.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "core/ini_file.h"

namespace sonarik {
namespace {

constexpr std::string_view kSection = "WINDOWS";
// Far beyond any desktop, yet small enough that sums of them cannot overflow.
constexpr int kLargestCoordinate = 100'000;

int fit_span(int& start, int length, int areaStart, int areaLength) {
  length = std::min(length, areaLength);
  start = std::clamp(start, areaStart, areaStart + areaLength - length);
  return length;
}

}  // namespace

ScreenRect fit_inside(ScreenRect rect, const ScreenRect& area) {
  if (area.width <= 0 || area.height <= 0) return rect;
  rect.width = fit_span(rect.x, rect.width, area.x, area.width);
  rect.height = fit_span(rect.y, rect.height, area.y, area.height);
  return rect;
}

std::optional<ScreenRect> read_window_place(const AppSettings& settings,
                                            const std::string& window) {
  IniFile ini;
  ini.load(settings.file_path());
  const std::string value = ini.value(kSection, window);
  int numbers[4];
  const char* at = value.data();
  const char* end = value.data() + value.size();
  for (int i = 0; i < 4; ++i) {
    while (at < end && *at == ' ') ++at;
    const auto [next, error] = std::from_chars(at, end, numbers[i]);
    if (error != std::errc() || std::abs(numbers[i]) > kLargestCoordinate) return std::nullopt;
    at = next;
    while (at < end && *at == ' ') ++at;
    if (i < 3 && (at == end || *at++ != ',')) return std::nullopt;
  }
  if (at != end || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return ScreenRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void write_window_place(const AppSettings& settings, const std::string& window,
                        const ScreenRect& place) {
  const std::string value = std::to_string(place.x) + "," + std::to_string(place.y) + "," +
                            std::to_string(place.width) + "," + std::to_string(place.height);
  write_profile_string(settings.file_path(), kSection, window, value);
}

}  // namespace sonarik
