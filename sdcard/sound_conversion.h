// Converting WAV sample data into the module's raw format: 16-bit signed little-endian mono at
// 44100 Hz. Eight input formats are known (1 or 2 channels, 8 or 16 bits, 22050 or 44100 Hz);
// 22050 Hz input is doubled by inserting the mean of each pair of neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/wav_header.h"

namespace sonarik {

// WAV data is converted in pieces of at most this many bytes, so a long sound never needs more
// than one piece and its output in memory. A multiple of every input unit (1, 2 or 4 bytes).
inline constexpr size_t kPieceBytes = 5'120'000;

// The format 1..8 for the header's bits, channels and rate, or 0 when it is none of them.
int conversion_format(const WavHeader& header);
// Bytes of one input unit (a sample or a frame) of a format.
size_t unit_bytes(int format);
// Raw bytes produced for `dataBytes` of input (whole units only).
size_t raw_bytes_for(int format, size_t dataBytes);

// Converts the whole units of one piece into `out` (resized to the raw bytes) and scales every
// output sample by volume / 100 unless the volume is 100, rounding half to even and clamping to
// 16 bits. Neighbours are taken within the piece; the last unit is its own neighbour. Returns the
// number of clamped samples. `format` must be 1..8.
size_t convert_piece(int format, const uint8_t* data, size_t size, int volume,
                     std::vector<uint8_t>& out);

}  // namespace sonarik
