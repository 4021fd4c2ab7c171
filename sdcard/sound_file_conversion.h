// Turning a sound file the module cannot play (another rate, 24 or 32 bit, float, FLAC, Ogg,
// MP3, ...) into a WAV file it can: 44100 or 22050 Hz, 16 or 8 bit, mono or stereo. libsndfile
// reads and writes the files, libsoxr changes the rate; both are far better tested than anything
// written here could be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonarik {

// What a converted file is to be. The defaults keep all the quality the module can play.
struct PlayableFormat {
  int rate = 44100;  // 44100 or 22050
  int bits = 16;     // 16 or 8
  bool mono = false;
};

// The rates and widths the module plays; anything else on the command line or in the settings is
// refused or replaced by the default.
bool is_playable_rate(int rate);
bool is_playable_bits(int bits);

// What a sound file holds, as libsndfile sees it.
struct SoundFileFormat {
  std::string kind;      // "WAV", "FLAC", "OGG", "MPEG", ...
  std::string encoding;  // "16 bit", "24 bit", "float", "Vorbis", ...
  int rate = 0;
  int channels = 0;
  int64_t frames = 0;
};
// "WAV 24 bit 48000 Hz stereo"
std::string describe_format(const SoundFileFormat& format);

// The format of a file, or nothing when libsndfile cannot read it.
std::optional<SoundFileFormat> read_sound_file_format(const std::string& path);

enum class ConversionFailure {
  None,
  CannotRead,   // not a sound file libsndfile reads, or a read error part way
  CannotWrite,  // the converted file could not be written in full
  Exists,       // the target name was taken meanwhile; nothing is ever overwritten
};

struct SoundFileConversion {
  ConversionFailure failure = ConversionFailure::None;
  std::string detail;  // the libraries' or the system's words for a failure
  SoundFileFormat source;
  SoundFileFormat written;
  int64_t clippedSamples = 0;  // samples beyond full scale, limited to it
  bool ok() const { return failure == ConversionFailure::None; }
  // Clipped samples as a share (0..1) of all written samples.
  double clipped_share() const;
};

// Converts `source` into a new file `target`. The file is written under a temporary name in the
// target's folder and only then given its name, and only when that name is still free: a failed
// or interrupted conversion leaves no file behind and never replaces one. Where bits are reduced
// (a wider source, a float source, a changed rate, channels mixed) TPDF dither hides the rounding.
SoundFileConversion convert_sound_file(const std::string& source, const std::string& target,
                                       const PlayableFormat& format);

// A free name for the converted `source`, saying what it is ("engine-44100Hz-16bit.wav",
// "engine-22050Hz-8bit-mono-2.wav"), in `folder` or, when that is empty, beside the source.
std::string converted_file_path(const std::string& source, const std::string& folder,
                                const PlayableFormat& format);

// The file's name without its extension ("engine" for "/x/engine.wav").
std::string file_stem(const std::string& path);
// `base` + ".wav" when no file has that name, else the first free `base` + "-2.wav", "-3.wav", ...
std::string free_wav_path(const std::string& base);

}  // namespace sonarik
