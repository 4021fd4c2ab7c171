// Sound conversion throughput: each of the eight WAV formats converted to the module's raw format
// from a generated file of more than 100 MB, next to sox doing the same conversion (mix to mono,
// double 22050 Hz to 44100 Hz, 16-bit raw out) and to copying the same input bytes. Then the time
// of a second, unchanged export of a 163-slot project, which converts nothing.
// Run by hand: build/bin/sonarik_sound_bench [input megabytes]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/project.h"
#include "core/project_io.h"
#include "core/session.h"
#include "core/silent_host.h"
#include "sdcard/sound_export.h"
#include "sdcard/wav_to_raw.h"
#include "tests/fixtures/fixtures.h"

namespace {

using namespace sonarik;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Format {
  int number, channels, rate, bits;
};
constexpr Format kFormats[] = {{1, 1, 22050, 8},  {2, 2, 22050, 8},  {3, 1, 44100, 8},
                               {4, 2, 44100, 8},  {5, 1, 22050, 16}, {6, 2, 22050, 16},
                               {7, 1, 44100, 16}, {8, 2, 44100, 16}};

// Noise-like samples, written in blocks so generating 100 MB needs little memory.
void write_wav(const std::string& path, const Format& f, uint32_t dataBytes) {
  std::ofstream out(path, std::ios::binary);
  out << testing::wav_header(f.channels, f.rate, f.bits, dataBytes);
  std::mt19937 random(f.number);
  std::string block(1 << 20, '\0');
  for (uint32_t written = 0; written < dataBytes;) {
    for (char& c : block) c = static_cast<char>(random() & 0xFF);
    const uint32_t n = std::min<uint32_t>(dataBytes - written, static_cast<uint32_t>(block.size()));
    out.write(block.data(), n);
    written += n;
  }
}

template <typename Work>
double seconds_of(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string sox_command(const Format& f, const std::string& in, const std::string& out) {
  std::string effects;
  if (f.channels == 2) effects += " remix -";  // the mean of both channels
  if (f.rate == 22050) effects += " rate -q 44100";
  return "sox -D '" + in + "' -t raw -e signed-integer -b 16 -c 1 -r 44100 '" + out + "'" +
         effects + " 2>/dev/null";
}

struct Bench {
  SilentHost host;
  LanguageTable texts = LanguageTable::numbered();
  AppSettings settings;
  Session session{host, texts, settings, {}};
  fs::path folder;
};

void conversion_table(Bench& b, uint32_t dataBytes) {
  const bool soxPresent = std::system("command -v sox >/dev/null 2>&1") == 0;
  const double mb = dataBytes / 1e6;
  std::printf("input %.1f MB per format; MB/s of WAV input (time in s)\n", mb);
  std::printf("%-22s %16s %16s %16s %16s %8s\n", "format", "sonarik vol 100", "sonarik vol 80",
              "sox", "copy", "vs sox");
  for (const Format& f : kFormats) {
    const std::string wav = (b.folder / "in.wav").string();
    const std::string raw = (b.folder / "001.raw").string();
    write_wav(wav, f, dataBytes);
    const double plain =
        seconds_of([&] { convert_wav_to_raw(wav, raw, 100, "in.wav", b.session); });
    const double scaled =
        seconds_of([&] { convert_wav_to_raw(wav, raw, 80, "in.wav", b.session); });
    double sox = 0;
    if (soxPresent) {
      const std::string command = sox_command(f, wav, (b.folder / "sox.raw").string());
      sox = seconds_of([&] {
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "sox failed\n");
      });
    }
    const double copy = seconds_of(
        [&] { fs::copy_file(wav, b.folder / "copy.wav", fs::copy_options::overwrite_existing); });
    char name[32];
    std::snprintf(name, sizeof name, "%d: %d-bit %s %d", f.number, f.bits,
                  f.channels == 1 ? "mono" : "stereo", f.rate);
    std::printf("%-22s %8.0f (%5.2f) %8.0f (%5.2f) %8.0f (%5.2f) %8.0f (%5.2f) %7.1fx\n", name,
                mb / plain, plain, mb / scaled, scaled, soxPresent ? mb / sox : 0.0, sox, mb / copy,
                copy, soxPresent ? sox / plain : 0.0);
    for (const char* file : {"in.wav", "001.raw", "sox.raw", "copy.wav"})
      fs::remove(b.folder / file);
  }
  if (!soxPresent) std::printf("sox not found: install it (scripts/setup.sh) for the comparison\n");
}

void unchanged_export(Bench& b) {
  const fs::path sounds = b.folder / "sounds";
  const fs::path card = b.folder / "card";
  fs::create_directories(sounds);
  fs::create_directories(card);
  Project project;
  for (int n = 1; n <= kSlotCount; ++n) {
    const Format& f = kFormats[static_cast<size_t>(n % 8)];
    const std::string path = (sounds / ("s" + std::to_string(n) + ".wav")).string();
    write_wav(path, f, 44100);
    project.slot(n).fileName = path;
    project.slot(n).volume = 100;
  }
  if (!check_sound_files(project, b.session)) std::fprintf(stderr, "sound-file check failed\n");
  const double first = seconds_of([&] { export_sounds(project, b.session, card.string()); });
  std::vector<double> again;
  size_t converted = 0;
  for (int i = 0; i < 20; ++i)
    again.push_back(seconds_of(
        [&] { converted += export_sounds(project, b.session, card.string()).converted.size(); }));
  std::sort(again.begin(), again.end());
  std::printf(
      "163-slot export: first %.1f ms; unchanged again: median %.2f ms, best %.2f ms, "
      "%zu slots converted in 20 runs\n",
      first * 1e3, again[again.size() / 2] * 1e3, again.front() * 1e3, converted);
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 104.8576;
  // 4-byte aligned, so every format holds whole frames.
  const uint32_t dataBytes =
      static_cast<uint32_t>(std::clamp(megabytes, 0.001, 2000.0) * 1e6) & ~3u;
  Bench bench;
  bench.folder =
      fs::temp_directory_path() / ("sonarik-sound-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(bench.folder);
  conversion_table(bench, dataBytes);
  unchanged_export(bench);
  fs::remove_all(bench.folder);
  return 0;
}
