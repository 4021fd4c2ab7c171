// Converting one WAV file into one raw file, piece by piece. The raw file is written under a
// temporary name beside its target and renamed over it once it is complete and on the disk, so a
// failed conversion never leaves a half raw file under the final name and an older raw file stays
// until the new one is whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "core/file_batch.h"
#include "core/session.h"
#include "core/wav_header.h"

namespace sonarik {

struct WavToRaw {
  std::optional<WavRefusal> refusal;  // the file cannot be used now; nothing was written
  std::error_code error;              // a file step failed; nothing was written
  int64_t dataSize = 0;
  int64_t outputSamples = 0;
  int64_t clipped = 0;  // output samples clamped by the volume
  bool ok() const { return !refusal && !error; }
  // The share of output samples clamped, in percent.
  double clipped_percent() const;
};

// Above this share of clamped samples a sound is audibly distorted and the user is warned.
inline constexpr double kClippingWarningPercent = 20;

// Called before each piece with the piece number (from 1) and the number of pieces.
using PieceProgress = std::function<void(int64_t piece, int64_t pieces)>;

// `name` is how messages name the WAV file. The header is checked again first: a file changed
// since the sound-file check into something the module cannot play, or whose data reaches beyond
// its end, is refused rather than converted.
WavToRaw convert_wav_to_raw(const std::string& wavPath, const std::string& rawPath, int volume,
                            const std::string& name, const Session& session,
                            const PieceProgress& progress = {});
// The same, staged in `batch`: the raw file takes its name when the batch is committed.
WavToRaw convert_wav_to_raw(const std::string& wavPath, const std::string& rawPath, int volume,
                            const std::string& name, const Session& session, FileBatch& batch,
                            const PieceProgress& progress = {});

// The same conversion with no file written: what it would produce and clamp, for checks that
// must not touch any file. With `raw` the raw bytes are kept there.
WavToRaw measure_wav_conversion(const std::string& wavPath, int volume, const std::string& name,
                                const Session& session, std::string* raw = nullptr);

}  // namespace sonarik
