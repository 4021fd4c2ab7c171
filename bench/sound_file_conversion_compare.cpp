// Converting sound files the module cannot play, next to sox doing the same conversion on the
// same files in the same run: the time each takes, and how clean each result is. Every source
// holds a 1 kHz sine at half scale; a result's signal-to-noise ratio compares it with the best
// fitting ideal sine, so resampling images, rounding and dither all count as noise. The last
// column is the difference between the two results as a signal-to-noise ratio.
// Run by hand: build/bin/sonarik_sound_file_bench [seconds per file]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "sdcard/sound_file_conversion.h"
#include "tests/sdcard/tone_file.h"

namespace {

using namespace sonarik;
using sonarik::testing::ToneFile;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Source {
  const char* name;
  ToneFile tone;
};

const Source kSources[] = {
    {"48k-24bit-stereo.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2}},
    {"96k-float-mono.wav", {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 1}},
    {"16k-16bit-mono.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 1}},
    {"11025-16bit-mono.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 1}},
    {"48k-24bit-stereo.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2}},
    {"44k-vorbis-mono.ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1}},
};

const PlayableFormat kTargets[] = {{44100, 16, false}, {22050, 8, true}};

template <typename Work>
double seconds_of(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// sox's own defaults for the same job: its high quality rate change and, where bits are reduced,
// its TPDF dither.
std::string sox_command(const std::string& in, const std::string& out, const PlayableFormat& f) {
  return "sox -q '" + in + "' -r " + std::to_string(f.rate) + " -b " + std::to_string(f.bits) +
         (f.mono ? " -c 1" : "") + " '" + out + "' 2>/dev/null";
}

// Signal and noise of the first channel around the best fit a sin + b cos + c of the tone, over
// the middle 80 % (the ends hold the filters' settling, which the two do alike).
double snr_db(const std::vector<float>& x, int rate) {
  const size_t from = x.size() / 10, to = x.size() - x.size() / 10;
  const double w = 2 * std::numbers::pi * sonarik::testing::kToneHz / rate;
  double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0, mean = 0;
  for (size_t i = from; i < to; ++i) mean += x[i];
  mean /= static_cast<double>(to - from);
  for (size_t i = from; i < to; ++i) {
    const double s = std::sin(w * i), c = std::cos(w * i), v = x[i] - mean;
    ss += s * s, cc += c * c, sc += s * c, xs += v * s, xc += v * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
  double signal = 0, noise = 0;
  for (size_t i = from; i < to; ++i) {
    const double fit = a * std::sin(w * i) + b * std::cos(w * i);
    signal += fit * fit;
    noise += (x[i] - mean - fit) * (x[i] - mean - fit);
  }
  return 10 * std::log10(signal / noise);
}

// The difference of two results of the same length as noise on the first one.
double difference_db(const std::vector<float>& a, const std::vector<float>& b) {
  const size_t n = std::min(a.size(), b.size());
  double signal = 0, noise = 0;
  for (size_t i = n / 10; i < n - n / 10; ++i) {
    signal += static_cast<double>(a[i]) * a[i];
    noise += (static_cast<double>(a[i]) - b[i]) * (static_cast<double>(a[i]) - b[i]);
  }
  return 10 * std::log10(signal / noise);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  if (std::system("command -v sox >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "sox is not installed\n");
    return 1;
  }
  const fs::path folder = fs::temp_directory_path() / "sonarik-sound-file-bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::printf("%.0f s of a 1 kHz sine at half scale per file; time in s, SNR in dB\n", seconds);
  std::printf("%-22s %-18s %9s %9s %7s %10s %10s %10s\n", "source", "target", "sonarik", "sox",
              "ratio", "SNR ours", "SNR sox", "ours-sox");
  double oursTotal = 0, soxTotal = 0;
  for (const Source& source : kSources) {
    const std::string in = (folder / source.name).string();
    if (!sonarik::testing::write_tone(in, source.tone, seconds)) {
      std::fprintf(stderr, "%s: cannot write\n", source.name);
      continue;
    }
    for (const PlayableFormat& target : kTargets) {
      const std::string ours = (folder / "ours.wav").string();
      const std::string sox = (folder / "sox.wav").string();
      fs::remove(ours);
      fs::remove(sox);
      bool ok = true;
      const double oursTime = seconds_of([&] { ok = convert_sound_file(in, ours, target).ok(); });
      const std::string command = sox_command(in, sox, target);
      const double soxTime = seconds_of([&] { ok = std::system(command.c_str()) == 0 && ok; });
      if (!ok) {
        std::fprintf(stderr, "%s: a conversion failed\n", source.name);
        continue;
      }
      oursTotal += oursTime;
      soxTotal += soxTime;
      const auto a = sonarik::testing::read_first_channel(ours);
      const auto b = sonarik::testing::read_first_channel(sox);
      char name[32];
      std::snprintf(name, sizeof name, "%d Hz %d bit%s", target.rate, target.bits,
                    target.mono ? " mono" : "");
      std::printf("%-22s %-18s %9.3f %9.3f %6.2fx %10.1f %10.1f %10.1f\n", source.name, name,
                  oursTime, soxTime, soxTime / oursTime, snr_db(a.samples, a.rate),
                  snr_db(b.samples, b.rate), difference_db(a.samples, b.samples));
    }
  }
  std::printf("total: sonarik %.3f s, sox %.3f s\n", oursTotal, soxTotal);
  fs::remove_all(folder);
  return 0;
}
