#include "sdcard/sound_conversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace sonarik {
namespace {

struct Layout {
  int bits;
  int channels;
  bool doubled;  // 22050 Hz input
};

constexpr Layout kLayouts[9] = {{0, 0, false}, {8, 1, true},   {8, 2, true},
                                {8, 1, false}, {8, 2, false},  {16, 1, true},
                                {16, 2, true}, {16, 1, false}, {16, 2, false}};

// The mean of two samples, halves to even; >> on a negative value is arithmetic in C++20.
inline int32_t rounded_mean(int32_t a, int32_t b) {
  const int32_t sum = a + b;
  const int32_t floor = sum >> 1;
  return floor + ((sum & 1) & (floor & 1));
}

template <int Bits>
inline int32_t sample_at(const uint8_t* p) {
  if constexpr (Bits == 8) {
    return static_cast<int32_t>(p[0]) * 256 - 32768;
  } else {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  }
}

template <int Bits, int Channels>
inline int32_t unit_at(const uint8_t* p) {
  if constexpr (Channels == 1) {
    return sample_at<Bits>(p);
  } else {
    return rounded_mean(sample_at<Bits>(p), sample_at<Bits>(p + Bits / 8));
  }
}

// Every sample to be scaled lies in the 16-bit range, so the scaling is a table lookup built
// once per volume: s * volume / 100 rounded half to even (lrint in the default rounding mode) and
// clamped, with a mark for clamped values. |s| <= 32768 and |volume / 100| <= 327.68 keep the
// product far inside the range lrint converts.
struct VolumeTable {
  int volume = 0;
  std::array<int16_t, 65536> value{};
  std::array<uint8_t, 65536> clamped{};
};

const VolumeTable& volume_table(int volume) {
  thread_local std::unique_ptr<VolumeTable> table;
  if (table && table->volume == volume) return *table;
  if (!table) table = std::make_unique<VolumeTable>();
  table->volume = volume;
  const double factor = static_cast<double>(volume) / 100;
  for (int32_t s = -32768; s <= 32767; ++s) {
    const long scaled = std::lrint(static_cast<double>(s) * factor);
    const long bounded = std::clamp<long>(scaled, -32768, 32767);
    table->value[static_cast<size_t>(s + 32768)] = static_cast<int16_t>(bounded);
    table->clamped[static_cast<size_t>(s + 32768)] = bounded != scaled ? 1 : 0;
  }
  return *table;
}

template <bool Scaled>
inline int32_t scaled(int32_t sample, const VolumeTable* table, size_t& clipped) {
  if constexpr (!Scaled) {
    return sample;
  } else {
    const size_t index = static_cast<size_t>(sample + 32768);
    clipped += table->clamped[index];
    return table->value[index];
  }
}

inline uint8_t* put(uint8_t* out, int32_t sample) {
  out[0] = static_cast<uint8_t>(sample & 0xFF);
  out[1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
  return out + 2;
}

template <int Bits, int Channels, bool Doubled, bool Scaled>
size_t convert_units(const uint8_t* in, size_t units, const VolumeTable* table, uint8_t* out) {
  constexpr size_t kUnit = Bits / 8 * Channels;
  size_t clipped = 0;
  if (units == 0) return 0;
  int32_t current = unit_at<Bits, Channels>(in);
  for (size_t i = 0; i < units; ++i) {
    const int32_t next = i + 1 < units ? unit_at<Bits, Channels>(in + (i + 1) * kUnit) : current;
    out = put(out, scaled<Scaled>(current, table, clipped));
    if constexpr (Doubled)
      out = put(out, scaled<Scaled>(rounded_mean(current, next), table, clipped));
    current = next;
  }
  return clipped;
}

template <int Bits, int Channels, bool Doubled>
size_t convert_layout(const uint8_t* in, size_t units, int volume, uint8_t* out) {
  if (volume == 100) return convert_units<Bits, Channels, Doubled, false>(in, units, nullptr, out);
  return convert_units<Bits, Channels, Doubled, true>(in, units, &volume_table(volume), out);
}

}  // namespace

int conversion_format(const WavHeader& header) {
  for (int format = 1; format <= 8; ++format) {
    const Layout& l = kLayouts[format];
    if (header.bits == l.bits && header.channels == l.channels &&
        header.rate == (l.doubled ? 22050 : 44100))
      return format;
  }
  return 0;
}

size_t unit_bytes(int format) {
  const Layout& l = kLayouts[format];
  return static_cast<size_t>(l.bits / 8 * l.channels);
}

size_t raw_bytes_for(int format, size_t dataBytes) {
  return dataBytes / unit_bytes(format) * (kLayouts[format].doubled ? 4 : 2);
}

size_t convert_piece(int format, const uint8_t* data, size_t size, int volume,
                     std::vector<uint8_t>& out) {
  out.resize(raw_bytes_for(format, size));
  const size_t units = size / unit_bytes(format);
  uint8_t* o = out.data();
  switch (format) {
    case 1:
      return convert_layout<8, 1, true>(data, units, volume, o);
    case 2:
      return convert_layout<8, 2, true>(data, units, volume, o);
    case 3:
      return convert_layout<8, 1, false>(data, units, volume, o);
    case 4:
      return convert_layout<8, 2, false>(data, units, volume, o);
    case 5:
      return convert_layout<16, 1, true>(data, units, volume, o);
    case 6:
      return convert_layout<16, 2, true>(data, units, volume, o);
    case 7:
      return convert_layout<16, 1, false>(data, units, volume, o);
    case 8:
      return convert_layout<16, 2, false>(data, units, volume, o);
    default:
      return 0;
  }
}

}  // namespace sonarik
