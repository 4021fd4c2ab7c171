// The two multiswitch decoders: position functions, timing, the order in which each decoder type
// sends its switches, the latching masks, and the types the module runs as a single-channel
// adapter instead.
#include <array>
#include <optional>
#include <span>

#include "image/config_steps.h"

namespace sonarik {
namespace {

constexpr int kPositions = 24;
using Latching = std::array<bool, 32>;

struct Multiswitch {
  int positionCv;  // B: position p at B + p
  int timingCv;    // eight timing bytes
  int typeCv;      // the decoder list position in the settings, the type code in the image
  int memoryCv;    // highest byte of the latching mask, in settings and image
  int enableCv;    // the "activate" box
  int enableBit;
};
constexpr Multiswitch kMultiswitch1{50, 82, 90, 350, 5, 4};
constexpr Multiswitch kMultiswitch2{360, 392, 400, 354, 8, 3};

// Timing bytes per decoder type: sync min/max, switch up min/max, switch down min/max, sync bits,
// switch count. Pulse figures times 0.75, the module's timer unit.
using Timing = std::array<int, 8>;
constexpr Timing kStandard = {142, 255, 124, 142, 38, 101, 2, 8};
constexpr Timing kReversePair1 = {38, 255, 79, 101, 131, 188, 1, 8};
constexpr Timing kReversePair2 = {38, 255, 79, 101, 124, 188, 1, 8};
constexpr Timing kTwelve = {142, 255, 124, 142, 38, 101, 1, 12};
constexpr Timing kSixteen = {142, 255, 124, 142, 38, 101, 1, 16};
constexpr Timing kHpx8 = {154, 225, 124, 154, 38, 101, 2, 8};
constexpr Timing kHpx10 = {154, 225, 124, 154, 38, 101, 2, 10};

enum class Order { Plain, PairReversal, TwelveWay, SixteenWay };

struct DecoderType {
  std::optional<Timing> timing;  // none: adapter types write none, manual writes the fields
  Order order;
  int code;  // the module's type code
};

constexpr int kManualType = 13;
// Index = position in the decoder list. The adapter types (7..9) and the HPX types have no code
// of their own; 0 keeps the module on its standard decoding.
const std::array<DecoderType, 14> kTypes = {{
    {kStandard, Order::Plain, 0},
    {kReversePair1, Order::PairReversal, 1},
    {kReversePair2, Order::PairReversal, 7},
    {kStandard, Order::Plain, 8},
    {kTwelve, Order::Plain, 9},
    {kTwelve, Order::TwelveWay, 3},
    {kSixteen, Order::SixteenWay, 6},
    {std::nullopt, Order::Plain, 0},
    {std::nullopt, Order::Plain, 0},
    {std::nullopt, Order::Plain, 0},
    {kHpx8, Order::Plain, 0},
    {kHpx10, Order::Plain, 0},
    {kHpx8, Order::Plain, 0},
    {std::nullopt, Order::Plain, 2},
}};

bool is_adapter_type(long long type) {
  return type >= 7 && type <= 9;
}

long long type_of(const ImageBytes& out, const Multiswitch& m) {
  return whole_number(out.settings().value(m.typeCv), m.typeCv, Reading::Lenient);
}

// The memory boxes are held the way the module reads them: four bytes, big-endian, bit p = p.
bool memory_box(const CvSettings& s, const Multiswitch& m, int p) {
  return s.bit(m.memoryCv + 3 - p / 8, p % 8);
}

// Destination d (odd byte 2d + 1) takes the position sources[d]; the even bytes are cleared.
void interleave(ImageBytes& out, Latching& latching, int base, std::span<const int> sources,
                int clearedEvenBytes) {
  std::array<uint8_t, 32> bytes{};
  for (int i = 0; i < 32; ++i) bytes[i] = out.at(base + i);
  const Latching before = latching;
  for (size_t d = 0; d < sources.size(); ++d) {
    out.at(base + 2 * static_cast<int>(d) + 1) = bytes[sources[d]];
    latching[2 * d + 1] = before[sources[d]];
  }
  for (int i = 0; i < clearedEvenBytes; ++i) out.at(base + 2 * i) = 0;
}

void reorder(ImageBytes& out, Latching& latching, int base, Order order) {
  static constexpr std::array<int, 12> kTwelveSources = {0, 1, 3, 2, 4, 5, 6, 7, 9, 8, 11, 10};
  static constexpr std::array<int, 16> kSixteenSources = {1, 0, 2,  3,  4,  5,  6,  7,
                                                          8, 9, 10, 11, 12, 13, 14, 15};
  switch (order) {
    case Order::Plain:
      return;
    case Order::PairReversal: {
      // Pair k of the first sixteen positions changes places with pair 7 - k.
      std::array<uint8_t, 16> bytes{};
      for (int i = 0; i < 16; ++i) bytes[i] = out.at(base + i);
      const Latching before = latching;
      for (int p = 0; p < 16; ++p) {
        const int source = 14 - (p & ~1) + (p & 1);
        out.at(base + p) = bytes[source];
        latching[p] = before[source];
      }
      return;
    }
    case Order::TwelveWay:
      return interleave(out, latching, base, kTwelveSources, 8);
    case Order::SixteenWay:
      return interleave(out, latching, base, kSixteenSources, 16);
  }
}

Latching positions_and_latching(ImageBytes& out, const Multiswitch& m) {
  Latching latching{};
  const bool adapter = is_adapter_type(type_of(out, m));
  for (int p = 0; p < kPositions; ++p) {
    const int cv = m.positionCv + p;
    out.put_function(cv);
    // The adapter's plus/minus pair only works as latching functions.
    latching[p] =
        memory_box(out.settings(), m, p) || (adapter && (out.at(cv) == 45 || out.at(cv) == 46));
  }
  return latching;
}

void apply_type(ImageBytes& out, Latching& latching, const Multiswitch& m) {
  const long long type = type_of(out, m);
  if (type < 0 || type >= static_cast<long long>(kTypes.size())) return;
  const DecoderType& t = kTypes[type];
  if (t.timing)
    for (int i = 0; i < 8; ++i) out.put(m.timingCv + i, (*t.timing)[i]);
  if (type == kManualType)
    for (int i = 0; i < 8; ++i) out.copy(m.timingCv + i, Reading::Strict);
  reorder(out, latching, m.positionCv, t.order);
}

void write_type_code(ImageBytes& out, const Multiswitch& m) {
  const long long type = type_of(out, m);
  out.put(m.typeCv,
          type >= 0 && type < static_cast<long long>(kTypes.size()) ? kTypes[type].code : 0);
}

// On the adapter page every row that switches a real function latches, except the functions
// that act while the position is held.
bool adapter_row_latches(const ImageBytes& out, int cv) {
  const long long function = whole_number(out.settings().value(cv), cv, Reading::Lenient);
  return function > 2 && function != 50 && function != 69 && function != 70 && function != 73;
}

void write_latching_mask(ImageBytes& out, const Latching& latching, int firstCv) {
  for (int byte = 0; byte < 4; ++byte) {
    int value = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (latching[8 * byte + bit]) value |= 1 << bit;
    out.put(firstCv + 3 - byte, value);
  }
}

bool adapter_active(const ImageBytes& out, const Multiswitch& m) {
  return out.settings().bit(m.enableCv, m.enableBit) && is_adapter_type(type_of(out, m));
}

void set_adapter_timing(ImageBytes& out, int firstThresholdCv) {
  out.put(486, 22);  // 220 ms
  out.put(487, 10);  // 100 ms
  // Thresholds 50, 49, 50, 51 of the channel, the upper two counted from the far end.
  const std::array<int, 4> thresholds = {50, 49, 206, 205};
  for (int i = 0; i < 4; ++i) out.put(firstThresholdCv + i, thresholds[i]);
}

}  // namespace

void write_multiswitches(ImageBytes& out) {
  Latching latching1 = positions_and_latching(out, kMultiswitch1);
  Latching latching2 = positions_and_latching(out, kMultiswitch2);
  apply_type(out, latching1, kMultiswitch1);
  apply_type(out, latching2, kMultiswitch2);
  write_type_code(out, kMultiswitch1);
  write_type_code(out, kMultiswitch2);
  if (out.settings().bit(5, 1))
    for (int k = 0; k < 15; ++k) {
      latching1[2 * k] = adapter_row_latches(out, 270 + k);
      latching1[2 * k + 1] = adapter_row_latches(out, 285 + k);
    }
  write_latching_mask(out, latching1, kMultiswitch1.memoryCv);
  write_latching_mask(out, latching2, kMultiswitch2.memoryCv);
}

void apply_adapter_conversion(ImageBytes& out) {
  if (adapter_active(out, kMultiswitch1)) {
    out.at(5) = static_cast<uint8_t>((out.at(5) & ~0x10) | 0x02);
    for (int k = 0; k < 15; ++k) {
      out.at(270 + k) = out.at(50 + 2 * k);
      out.at(285 + k) = out.at(51 + 2 * k);
    }
    set_adapter_timing(out, 134);
  }
  if (adapter_active(out, kMultiswitch2)) {
    out.at(8) = static_cast<uint8_t>((out.at(8) & ~0x08) | 0x01);
    set_adapter_timing(out, 138);
  }
}

}  // namespace sonarik
