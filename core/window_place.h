// Where a window of the program sat on the screen, kept between runs in the settings file's own
// section [WINDOWS], one key per window ("frm_diagnose=40,60,900,640").
#pragma once

#include <optional>
#include <string>

#include "core/app_settings.h"

namespace sonarik {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The rectangle shrunk to the area where it is larger, then moved inside it: a place kept from
// a larger screen, or a second screen that is gone, still opens where the user sees it.
ScreenRect fit_inside(ScreenRect rect, const ScreenRect& area);

// Nothing when the window has no place stored or the value is not four sensible numbers.
std::optional<ScreenRect> read_window_place(const AppSettings& settings, const std::string& window);
void write_window_place(const AppSettings& settings, const std::string& window,
                        const ScreenRect& place);

}  // namespace sonarik
