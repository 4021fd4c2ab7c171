// Writes the example truck's sounds: engine start, idle, stop, three driving stages, gear changes
// and a horn, in several of the WAV formats the module accepts, so the example also exercises
// the converter. Usage: make_engine_sounds OUTPUT_FOLDER
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine_voice.h"
#include "horn_voice.h"
#include "keyframes.h"
#include "loop_seam.h"
#include "wav_file.h"

namespace engine_sounds {
namespace {

constexpr WavFormat kMono44{44100, 1, 16};
constexpr WavFormat kMono22{22050, 1, 16};
constexpr WavFormat kMono22Bit8{22050, 1, 8};
constexpr WavFormat kStereo44{44100, 2, 16};
constexpr WavFormat kStereo22{22050, 2, 16};

constexpr double kLoopFadeSeconds = 0.1;

enum class Voice { Engine, Horn };

struct Sound {
  const char* file;
  WavFormat format;
  Voice voice;
  bool loop;  // the module repeats it while the state lasts
  std::vector<Keyframe> keys;
};

// The sounds read best as a table, so the formatter leaves it alone.
// clang-format off

// A stage sound: the module loops it and changes its playback speed with the throttle, so it
// holds one engine speed.
Sound stage(const char* file, double rpm, double load, double gain) {
  return {file, kMono22, Voice::Engine, true,
          {{0, rpm, load, gain}, {1.2 + kLoopFadeSeconds, rpm, load, gain}}};
}

std::vector<Sound> truck_sounds() {
  return {
      {"start.wav", kMono44, Voice::Engine, false,
       {{0, 180, 0.2, 0.5}, {0.6, 220, 0.3, 0.6}, {0.75, 500, 1.0, 1.0}, {1.0, 1000, 0.9, 1.1},
        {1.3, 800, 0.3, 1.0}, {1.8, 650, 0.25, 0.9}}},
      {"idle.wav", kMono22Bit8, Voice::Engine, true,
       {{0, 650, 0.25, 0.9}, {1.5 + kLoopFadeSeconds, 650, 0.25, 0.9}}},
      {"stop.wav", kMono22, Voice::Engine, false,
       {{0, 650, 0.25, 0.9}, {0.5, 520, 0.05, 0.8}, {1.0, 300, 0, 0.6}, {1.4, 120, 0, 0.3},
        {1.6, 0, 0, 0}}},
      {"pull_away.wav", kMono22, Voice::Engine, false,
       {{0, 650, 0.3, 0.9}, {0.3, 700, 0.9, 1.05}, {1.3, 950, 0.8, 1.05}}},
      {"halt.wav", kMono22, Voice::Engine, false, {{0, 950, 0.15, 0.9}, {1.2, 650, 0.25, 0.9}}},
      stage("fg1_decel.wav", 900, 0.05, 0.8),
      stage("fg1_normal.wav", 900, 0.5, 0.95),
      stage("fg1_accel.wav", 900, 0.95, 1.1),
      stage("fg2_decel.wav", 1100, 0.05, 0.8),
      stage("fg2_normal.wav", 1100, 0.5, 0.95),
      stage("fg2_accel.wav", 1100, 0.95, 1.1),
      stage("fg3_decel.wav", 1300, 0.05, 0.8),
      stage("fg3_normal.wav", 1300, 0.5, 0.95),
      stage("fg3_accel.wav", 1300, 0.95, 1.1),
      // Up: the clutch opens, the speed falls to the next gear's, the load comes back.
      // Down: the driver blips the throttle to meet the lower gear's higher speed.
      {"shift_1_2.wav", kStereo44, Voice::Engine, false,
       {{0, 1500, 0.9, 1.1}, {0.15, 1450, 0.1, 0.85}, {0.45, 1050, 0.1, 0.85},
        {0.6, 1000, 0.7, 1.0}, {1.0, 1150, 0.9, 1.1}}},
      {"shift_2_1.wav", kStereo44, Voice::Engine, false,
       {{0, 1100, 0.15, 0.85}, {0.2, 1050, 0.05, 0.8}, {0.4, 1450, 0.6, 1.05},
        {0.6, 1350, 0.3, 0.95}, {0.9, 1300, 0.5, 1.0}}},
      {"shift_2_3.wav", kStereo44, Voice::Engine, false,
       {{0, 1700, 0.9, 1.1}, {0.15, 1650, 0.1, 0.85}, {0.45, 1250, 0.1, 0.85},
        {0.6, 1200, 0.7, 1.0}, {1.0, 1350, 0.9, 1.1}}},
      {"shift_3_2.wav", kStereo44, Voice::Engine, false,
       {{0, 1300, 0.15, 0.85}, {0.2, 1250, 0.05, 0.8}, {0.4, 1650, 0.6, 1.05},
        {0.6, 1550, 0.3, 0.95}, {0.9, 1500, 0.5, 1.0}}},
      // The air reaches full pressure only after a moment: the chord slides up into tune.
      {"horn_start.wav", kStereo22, Voice::Horn, false,
       {{0, 0.92, 0.3, 0}, {0.05, 0.95, 0.3, 0.8}, {0.25, 1.0, 0.1, 1.0}, {0.3, 1.0, 0.1, 1.0}}},
      {"horn_loop.wav", kStereo22, Voice::Horn, true,
       {{0, 1.0, 0.1, 1.0}, {0.5 + kLoopFadeSeconds, 1.0, 0.1, 1.0}}},
      {"horn_stop.wav", kStereo22, Voice::Horn, false,
       {{0, 1.0, 0.1, 1.0}, {0.15, 0.97, 0.2, 0.6}, {0.35, 0.9, 0.2, 0}}},
  };
}
// clang-format on

std::vector<float> render(const Sound& sound, uint64_t noiseSeed) {
  const int rate = sound.format.sampleRate;
  std::vector<float> samples = sound.voice == Voice::Engine
                                   ? engine_voice(sound.keys, rate, noiseSeed)
                                   : horn_voice(sound.keys, rate);
  if (sound.loop) make_loopable(samples, static_cast<size_t>(kLoopFadeSeconds * rate));
  return samples;
}

}  // namespace
}  // namespace engine_sounds

int main(int argc, char** argv) {
  using namespace engine_sounds;
  if (argc != 2) {
    std::cerr << "usage: make_engine_sounds OUTPUT_FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "make_engine_sounds: " << folder.string() << ": " << error.message() << "\n";
    return 1;
  }
  const std::vector<Sound> sounds = truck_sounds();
  for (size_t i = 0; i < sounds.size(); ++i) {
    const std::string path = (folder / sounds[i].file).string();
    if (!write_wav(path, sounds[i].format, render(sounds[i], i + 1))) {
      std::cerr << "make_engine_sounds: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
