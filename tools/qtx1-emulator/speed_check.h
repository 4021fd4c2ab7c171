// Which line speed each phase of an exchange must use. Frames and headers always travel at
// 115200 baud, so the module can be reached at its default speed; the data phase of a file runs
// at the speed its header announced.
#pragma once

#include <string_view>

#include "tools/qtx1-emulator/report.h"

namespace sonarik::emulator {

constexpr unsigned kFrameBaud = 115200;
// Header byte 0 of every exchange that stays at 115200 baud.
constexpr int kFrameBaudCode = 103;
// Header byte 0 the program sends for a speed it has no code for.
constexpr int kUnknownBaudCode = 0;

// The module derives its speed from a 12 MHz clock: code = 12 MHz / rate - 1, to the nearest
// integer.
int baud_code_of(unsigned rate);

// True when the line runs at the speed the code stands for. Code 0 names no speed, so any speed
// passes.
bool speed_fits_code(unsigned rate, int code);

// Reports a violation when a frame or header (`what`) did not come at 115200 baud.
void check_frame_speed(unsigned rate, std::string_view what, Report& report);

}  // namespace sonarik::emulator
