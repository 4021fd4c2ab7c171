#include "sdcard/sound_measure.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/wav_header.h"
#include "sdcard/sound_conversion.h"

namespace sonarik {
namespace {

constexpr int kFirstClippingVolume = 101;
constexpr int kLastVolume = 300;
// Steps below this (-66 dBFS) are inaudible however much they stand out from a silent sound.
constexpr double kInaudibleStep = 16;
// The share of a sound's own steps that count as its ordinary movement; the rest are its rare
// largest ones (a thousandth), which the seam is not held against.
constexpr double kOrdinaryShare = 0.999;

// Whether the card writer clamps sample `s` at `volume`: the same scaling, the same rounding.
bool clamps(int32_t s, int volume) {
  const long scaled = std::lrint(static_cast<double>(s) * (static_cast<double>(volume) / 100));
  return scaled > 32767 || scaled < -32768;
}

// For every 16-bit value the first volume that clamps it, 0 when none does. The scaled value grows
// with the volume, so a binary search finds the first.
const std::array<uint16_t, 65536>& first_clamping_volume() {
  static const auto table = [] {
    auto t = std::make_unique<std::array<uint16_t, 65536>>();
    for (int32_t s = -32768; s <= 32767; ++s) {
      uint16_t first = 0;
      if (clamps(s, kLastVolume)) {
        int low = kFirstClippingVolume, high = kLastVolume;
        while (low < high) {
          const int middle = (low + high) / 2;
          if (clamps(s, middle))
            high = middle;
          else
            low = middle + 1;
        }
        first = static_cast<uint16_t>(low);
      }
      (*t)[static_cast<size_t>(s + 32768)] = first;
    }
    return t;
  }();
  return *table;
}

struct Ebur128Deleter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

std::optional<double> integrated_loudness(const std::vector<int16_t>& samples) {
  std::unique_ptr<ebur128_state, Ebur128Deleter> state(
      ebur128_init(1, kModuleRate, EBUR128_MODE_I));
  // The module's one channel is counted as heard from both sides, as broadcast meters count a
  // mono programme, so a sound reads the figure owners know from other loudness meters.
  if (!state || ebur128_set_channel(state.get(), 0, EBUR128_DUAL_MONO) != EBUR128_SUCCESS)
    return std::nullopt;
  if (ebur128_add_frames_short(state.get(), samples.data(), samples.size()) != EBUR128_SUCCESS)
    return std::nullopt;
  double loudness = 0;
  // Silence and sounds shorter than one 400 ms block have no loudness (minus infinity).
  if (ebur128_loudness_global(state.get(), &loudness) != EBUR128_SUCCESS ||
      !std::isfinite(loudness))
    return std::nullopt;
  return loudness;
}

// The magnitude that only the rarest largest share of `counts` (a histogram of magnitudes) exceeds.
double large_ordinary(const std::vector<uint32_t>& counts, size_t total) {
  const auto allowed = static_cast<size_t>(static_cast<double>(total) * kOrdinaryShare);
  size_t seen = 0;
  for (size_t magnitude = 0; magnitude < counts.size(); ++magnitude) {
    seen += counts[magnitude];
    if (seen > allowed) return static_cast<double>(magnitude);
  }
  return static_cast<double>(counts.size());
}

// The seam against the sound's own large steps and bends: a sharp-edged tone (a horn's sawtooth)
// jumps as far within every cycle, which is no click, while a tone cut mid-cycle jumps far more
// than any step of its own.
LoopSeam loop_seam(const std::vector<int16_t>& x) {
  const size_t n = x.size();
  LoopSeam seam;
  if (n < 3) return seam;
  std::vector<uint32_t> steps(65536), bends(131072);
  for (size_t i = 1; i < n; ++i) {
    const int step = x[i] - x[i - 1];
    ++steps[static_cast<size_t>(std::abs(step))];
    if (i + 1 < n) ++bends[static_cast<size_t>(std::abs((x[i + 1] - x[i]) - step))];
  }
  const double typicalStep = std::max(kInaudibleStep, large_ordinary(steps, n - 1));
  const double typicalBend = std::max(kInaudibleStep, large_ordinary(bends, n - 2));
  const int last = x[n - 1], beforeLast = x[n - 2], first = x[0], second = x[1];
  seam.jump = first - last;
  const int bendAtEnd = (first - last) - (last - beforeLast);
  const int bendAtStart = (second - first) - (first - last);
  seam.jumpRatio = std::abs(seam.jump) / typicalStep;
  seam.slopeRatio = std::max(std::abs(bendAtEnd), std::abs(bendAtStart)) / typicalBend;
  return seam;
}

std::vector<int16_t> envelope_of(const std::vector<int16_t>& x) {
  const size_t n = x.size();
  const size_t buckets = std::min(n, kEnvelopeBuckets);
  std::vector<int16_t> envelope;
  envelope.reserve(buckets * 2);
  for (size_t b = 0; b < buckets; ++b) {
    const auto begin = x.begin() + static_cast<std::ptrdiff_t>(b * n / buckets);
    const auto end = x.begin() + static_cast<std::ptrdiff_t>((b + 1) * n / buckets);
    const auto [low, high] = std::minmax_element(begin, end);
    envelope.push_back(*low);
    envelope.push_back(*high);
  }
  return envelope;
}

}  // namespace

int64_t SoundMeasurement::clipped_at(int volume) const {
  int64_t clipped = 0;
  for (int v = kFirstClippingVolume; v <= std::min(volume, kLastVolume); ++v)
    clipped += clipsFrom[static_cast<size_t>(v - kFirstClippingVolume)];
  return clipped;
}

double SoundMeasurement::clipped_percent(int volume) const {
  return samples == 0 ? 0 : static_cast<double>(clipped_at(volume)) / samples * 100;
}

double SoundMeasurement::peak_dbfs() const {
  return 20 * std::log10(static_cast<double>(peak) / 32768);
}

std::optional<double> SoundMeasurement::loudness_at(int volume) const {
  if (!loudness || volume <= 0) return std::nullopt;
  return *loudness + 20 * std::log10(volume / 100.0);
}

int SoundMeasurement::clip_free_volume() const {
  for (int v = kFirstClippingVolume; v <= kLastVolume; ++v)
    if (clipsFrom[static_cast<size_t>(v - kFirstClippingVolume)] > 0) return v - 1;
  return kLastVolume;
}

SoundMeasurement measure_samples(const std::vector<int16_t>& samples) {
  SoundMeasurement m;
  m.samples = static_cast<int64_t>(samples.size());
  const auto& firstClamping = first_clamping_volume();
  for (int16_t s : samples) {
    m.peak = std::max(m.peak, std::abs(static_cast<int>(s)));
    if (const uint16_t v = firstClamping[static_cast<size_t>(s + 32768)])
      ++m.clipsFrom[static_cast<size_t>(v - kFirstClippingVolume)];
  }
  m.loudness = integrated_loudness(samples);
  m.seam = loop_seam(samples);
  m.envelope = envelope_of(samples);
  const size_t ends = std::min(samples.size(), kSeamSamples);
  m.head.assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(ends));
  m.tail.assign(samples.end() - static_cast<std::ptrdiff_t>(ends), samples.end());
  return m;
}

std::optional<std::vector<int16_t>> module_samples(const std::string& path) {
  const WavHeader header = read_wav_header(path);
  const int format = conversion_format(header);
  std::error_code error;
  const auto fileSize = std::filesystem::file_size(path, error);
  if (!header.riff || format == 0 || header.dataSize < 0 || error ||
      header.dataOffset + header.dataSize > static_cast<int64_t>(fileSize))
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  in.seekg(header.dataOffset);
  std::vector<int16_t> samples;
  samples.reserve(raw_bytes_for(format, static_cast<size_t>(header.dataSize)) / 2);
  std::vector<uint8_t> piece, raw;
  for (int64_t remaining = header.dataSize; remaining > 0;) {
    const auto size = static_cast<size_t>(std::min<int64_t>(remaining, kPieceBytes));
    piece.resize(size);
    if (!in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(size)))
      return std::nullopt;
    convert_piece(format, piece.data(), size, 100, raw);
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
      samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(raw[i] | (raw[i + 1] << 8))));
    remaining -= static_cast<int64_t>(size);
  }
  return samples;
}

std::optional<SoundMeasurement> measure_sound(const std::string& path) {
  const auto samples = module_samples(path);
  if (!samples) return std::nullopt;
  return measure_samples(*samples);
}

}  // namespace sonarik
