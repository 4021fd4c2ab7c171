// What a sound sounds like on the module, measured once from what the module plays (16-bit mono
// at 44100 Hz, as the card writer converts it): its peak, its integrated loudness (EBU R128), how
// much of it clips at a volume, the seam where a loop runs from its last sample back to its first,
// and a small envelope to draw it from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonarik {

inline constexpr int kModuleRate = 44100;
// Buckets of the drawn envelope: enough for a window-wide waveform, small enough to keep for
// every slot.
inline constexpr size_t kEnvelopeBuckets = 1024;
// Samples kept from each end for the seam close-up (about 23 ms).
inline constexpr size_t kSeamSamples = 1024;

// The seam of a loop: the step from the last sample to the first, and the change of slope there,
// each against the largest steps and slope changes the sound makes between its own neighbouring
// samples (all but its rarest thousandth). A listener hears a click where the seam stands out from
// the sound's ordinary movement.
struct LoopSeam {
  int jump = 0;           // first sample minus last sample
  double jumpRatio = 0;   // |jump| against the sound's typical sample-to-sample step
  double slopeRatio = 0;  // the change of slope across the seam against the typical one
  double ratio() const { return jumpRatio > slopeRatio ? jumpRatio : slopeRatio; }
};

// Above this a seam stands out from the sound: a seamless loop stays near 1, and a tone cut a
// few samples away from a whole cycle only just passes it.
inline constexpr double kSeamClickRatio = 3;

struct SoundMeasurement {
  int64_t samples = 0;             // at 44100 Hz
  int peak = 0;                    // largest magnitude, 0..32768
  std::optional<double> loudness;  // integrated loudness in LUFS; none for silence or < 0.4 s
  LoopSeam seam;
  std::vector<int16_t> envelope;  // min, max of each bucket, in order; fewer for short sounds
  std::vector<int16_t> head;      // the first kSeamSamples samples (or all)
  std::vector<int16_t> tail;      // the last kSeamSamples samples (or all)
  // clipsFrom[v - 101]: samples first clamped at volume v (101..300); none clip at 100 or less.
  std::array<int64_t, 200> clipsFrom{};

  // Samples clamped when played at `volume` percent, exactly as the card writer clamps them.
  int64_t clipped_at(int volume) const;
  double clipped_percent(int volume) const;
  double peak_dbfs() const;
  // The loudness at a volume other than 100 percent (clipping aside).
  std::optional<double> loudness_at(int volume) const;
  // The highest volume (10..300) that clamps nothing.
  int clip_free_volume() const;
  double seconds() const { return static_cast<double>(samples) / kModuleRate; }
};

// Measures a WAV file the module can play; nothing when it cannot (the sound-file check says why)
// or cannot be read in full.
std::optional<SoundMeasurement> measure_sound(const std::string& path);
// The same for samples already at the module's rate.
SoundMeasurement measure_samples(const std::vector<int16_t>& samples);

// The samples the module plays from a WAV file, at volume 100; nothing when the module cannot
// play it or it cannot be read in full.
std::optional<std::vector<int16_t>> module_samples(const std::string& path);

}  // namespace sonarik
