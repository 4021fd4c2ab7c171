// DurationCode: the one-byte step duration of the sequence images. Output and function
// sequences use two different tables; both count in 10 ms below 0.1 s and in 100 ms above.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonarik {

enum class DurationTable {
  Output,    // 1-9: 10 ms steps, 10-255: 100 ms steps (up to 24.6 s)
  Function,  // as Output up to 108 (9.9 s), 109-198: whole seconds, 199-255: 10 s steps (660 s)
};

// The code of a duration, by the table's rules applied in order (a later matching rule replaces
// an earlier result), rounded half to even. Empty when the result does not fit a byte.
std::optional<uint8_t> encode_duration(DurationTable table, double seconds);

// The seconds a code stands for. Code 0, which only a project file can bring, decodes as 0 s.
double decode_duration(DurationTable table, int code);

// The duration as the editors and the export files show it: seconds with two decimals in the
// given decimal mark, then " s" ("0,50 s").
std::string duration_text(double seconds, char decimalMark);
std::string duration_code_text(DurationTable table, int code, char decimalMark);

// The code of a duration text (read with parse_decimal: "0,5 s", "1.00 s"); empty when it does
// not fit a byte.
std::optional<uint8_t> encode_duration_text(DurationTable table, std::string_view text);

// Position (from 0) that the duration drop-down list opens at for the value v of a cell: the
// code of v minus 1, by the same rules, rounded half to even. -1 when the list has no such entry
// (the output list holds codes 1-255, the function list codes 1-249, up to 600 s).
int duration_list_position(DurationTable table, double seconds);

// Number of entries of the duration drop-down list; entry i (from 1) is the duration of code i.
int duration_list_size(DurationTable table);

}  // namespace sonarik
