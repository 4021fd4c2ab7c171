// Mending a loop that clicks at its seam: the sound's end is faded into its start, so the last
// sample leads into the first as smoothly as any two neighbours inside the sound. The mended
// sound is a new file beside the original, which stays as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdcard/sound_file_conversion.h"

namespace sonarik {

// 50 ms: long enough to hide any step, short enough not to blur an engine's rhythm.
inline constexpr size_t kCrossfadeSamples = 2205;

// The loop shortened by the fade: its first `fade` samples blend from the sound's end into its
// start, and the sound ends where the fade began. The fade is at most a quarter of the sound.
std::vector<int16_t> crossfade_loop(const std::vector<int16_t>& samples,
                                    size_t fade = kCrossfadeSamples);

// A free name beside the original: "idle-loop.wav", "idle-loop-2.wav", ...
std::string crossfaded_file_path(const std::string& source);

// Writes the crossfaded sound of `source` (as the module plays it: 44100 Hz, 16 bit, mono) as the
// new file `target`; never replaces a file.
SoundFileConversion write_crossfaded_loop(const std::string& source, const std::string& target);

}  // namespace sonarik
