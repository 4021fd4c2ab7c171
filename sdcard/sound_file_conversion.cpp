#include "sdcard/sound_file_conversion.h"

#include <sndfile.h>
#include <soxr.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/atomic_file.h"
#include "core/paths.h"

namespace sonarik {
namespace {

constexpr size_t kBlockFrames = 16384;
// A WAV file counts its size in 32 bits: the samples and the header must stay below 4 GiB, or the
// size wraps and players see a fraction of the sound.
constexpr int64_t kLargestWavData = int64_t{0xFFFFFFFF} - 1024;
constexpr const char* kTooLongText = "the converted sound would pass the 4 GiB a WAV file can hold";
// A compressed file's declared length may be an estimate by a few frames of its codec; a
// shortfall beyond this is a file that was cut off.
constexpr int64_t kLengthSlackFrames = 4608;

struct SubtypeName {
  int subtype;
  const char* name;
  int exactBits;  // integer samples of this width convert without rounding; 0: never exact
};

constexpr SubtypeName kSubtypes[] = {
    {SF_FORMAT_PCM_S8, "8 bit", 8},
    {SF_FORMAT_PCM_U8, "8 bit", 8},
    {SF_FORMAT_PCM_16, "16 bit", 16},
    {SF_FORMAT_PCM_24, "24 bit", 24},
    {SF_FORMAT_PCM_32, "32 bit", 32},
    {SF_FORMAT_FLOAT, "float", 0},
    {SF_FORMAT_DOUBLE, "double", 0},
    {SF_FORMAT_ULAW, "u-law", 0},
    {SF_FORMAT_ALAW, "A-law", 0},
    {SF_FORMAT_IMA_ADPCM, "IMA ADPCM", 0},
    {SF_FORMAT_MS_ADPCM, "MS ADPCM", 0},
    {SF_FORMAT_VORBIS, "Vorbis", 0},
    {SF_FORMAT_OPUS, "Opus", 0},
    {SF_FORMAT_MPEG_LAYER_I, "MPEG layer I", 0},
    {SF_FORMAT_MPEG_LAYER_II, "MPEG layer II", 0},
    {SF_FORMAT_MPEG_LAYER_III, "MPEG layer III", 0},
};

const SubtypeName* subtype_of(int format) {
  for (const SubtypeName& s : kSubtypes)
    if (s.subtype == (format & SF_FORMAT_SUBMASK)) return &s;
  return nullptr;
}

// The major format's usual file extension is the short name users know it by.
std::string kind_of(int format) {
  SF_FORMAT_INFO info{};
  info.format = format & SF_FORMAT_TYPEMASK;
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.extension)
    return "?";
  std::string kind = info.extension;
  if (kind == "oga") kind = "ogg";
  std::transform(kind.begin(), kind.end(), kind.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return kind;
}

SoundFileFormat format_of(const SF_INFO& info) {
  const SubtypeName* subtype = subtype_of(info.format);
  return {kind_of(info.format), subtype ? subtype->name : "?", info.samplerate, info.channels,
          info.frames};
}

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

struct SoxrDeleter {
  void operator()(soxr_t resampler) const { soxr_delete(resampler); }
};
using Resampler = std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDeleter>;

// Rounds float samples to the target width, with triangular dither of one step when the values
// carry more detail than the width holds, and limits them to full scale, counting what it limits.
class Quantiser {
 public:
  Quantiser(int bits, bool dither) : scale_(bits == 8 ? 128.0f : 32768.0f), dither_(dither) {}

  // Writes `frames` frames of `channels` samples as 16-bit values; 8-bit output is the high byte.
  void run(const float* in, size_t samples, std::vector<short>& out) {
    out.resize(samples);
    const float top = scale_ - 1;
    const short step = scale_ == 128.0f ? 256 : 1;
    for (size_t i = 0; i < samples; ++i) {
      float v = in[i] * scale_;
      if (dither_) v += uniform() - uniform();
      long r = std::lrint(v);
      if (r > top || r < -scale_) {
        ++clipped_;
        r = std::clamp<long>(r, static_cast<long>(-scale_), static_cast<long>(top));
      }
      out[i] = static_cast<short>(r * step);
    }
  }
  int64_t clipped() const { return clipped_; }

 private:
  // xorshift32: fast, and a fixed seed makes a conversion repeatable byte for byte.
  float uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (1.0f / 4294967296.0f);
  }

  float scale_;
  bool dither_;
  uint32_t state_ = 0x9E3779B9u;
  int64_t clipped_ = 0;
};

// Source frames to the written channel count: kept as they are, or the mean of all channels.
void mix(const float* in, size_t frames, int inChannels, int outChannels, std::vector<float>& out) {
  out.resize(frames * static_cast<size_t>(outChannels));
  if (inChannels == outChannels) {
    std::copy(in, in + out.size(), out.begin());
    return;
  }
  const float share = 1.0f / static_cast<float>(inChannels);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < inChannels; ++c) sum += in[f * static_cast<size_t>(inChannels) + c];
    out[f] = sum * share;
  }
}

// A name in a folder; an empty folder is the working folder.
std::string in_folder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : with_trailing_separator(folder) + name;
}

SoundFileConversion failed(SoundFileConversion result, ConversionFailure failure,
                           std::string detail) {
  result.failure = failure;
  result.detail = std::move(detail);
  return result;
}

// Gives the finished temporary file its name unless that name exists by now. A hard link is the
// one step that cannot replace a file; file systems without links (a FAT card) get a look first.
ConversionFailure publish(const std::string& temporary, const std::string& target,
                          std::string& detail) {
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return ConversionFailure::None;
  }
  if (errno == EEXIST) return ConversionFailure::Exists;
  std::error_code error;
  if (std::filesystem::exists(target, error)) return ConversionFailure::Exists;
  if (std::rename(temporary.c_str(), target.c_str()) == 0) return ConversionFailure::None;
  detail = std::strerror(errno);
  return ConversionFailure::CannotWrite;
}

// Everything between an open source and a finished temporary file.
class Converter {
 public:
  Converter(SNDFILE* source, const SF_INFO& in, SNDFILE* target, const SF_INFO& out, bool dither)
      : source_(source),
        target_(target),
        inChannels_(in.channels),
        outChannels_(out.channels),
        declaredFrames_(in.frames),
        bytesPerFrame_(out.channels * (out.format == (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) ? 1 : 2)),
        quantiser_(out.format == (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) ? 8 : 16, dither) {
    const double ratio = static_cast<double>(out.samplerate) / in.samplerate;
    resampled_.resize((static_cast<size_t>(kBlockFrames * ratio) + 64) *
                      static_cast<size_t>(outChannels_));
    if (in.samplerate != out.samplerate) {
      soxr_error_t error = nullptr;
      const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
      const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
      resampler_.reset(soxr_create(in.samplerate, out.samplerate,
                                   static_cast<unsigned>(outChannels_), &error, &io, &quality,
                                   nullptr));
      if (error) error_ = error;
    }
  }

  // Returns an empty text when all went well, else what failed.
  std::string run(bool& readFailed) {
    if (!error_.empty()) return error_;
    std::vector<float> in(kBlockFrames * static_cast<size_t>(inChannels_));
    for (;;) {
      const sf_count_t n = sf_readf_float(source_, in.data(), kBlockFrames);
      if (n <= 0) break;
      read_ += n;
      mix(in.data(), static_cast<size_t>(n), inChannels_, outChannels_, mixed_);
      if (!feed(mixed_.data(), static_cast<size_t>(n))) return error_;
    }
    if (sf_error(source_) != SF_ERR_NO_ERROR) {
      readFailed = true;
      return sf_strerror(source_);
    }
    if (declaredFrames_ > 0 && read_ + kLengthSlackFrames < declaredFrames_) {
      readFailed = true;
      return "the file ends early: " + std::to_string(read_) + " of " +
             std::to_string(declaredFrames_) + " frames could be read";
    }
    if (!flush()) return error_;
    return {};
  }

  int64_t clipped() const { return quantiser_.clipped(); }
  int64_t written() const { return written_; }

 private:
  bool feed(const float* frames, size_t count) {
    if (!resampler_) return write(frames, count);
    size_t offset = 0;
    while (offset < count) {
      size_t used = 0, made = 0;
      if (!resample(frames + offset * static_cast<size_t>(outChannels_), count - offset, &used,
                    made) ||
          !write(resampled_.data(), made))
        return false;
      if (used == 0 && made == 0) return fail("the resampler stopped taking samples");
      offset += used;
    }
    return true;
  }

  // The resampler holds back the end of the sound until it is told there is no more.
  bool flush() {
    if (!resampler_) return true;
    for (;;) {
      size_t made = 0;
      if (!resample(nullptr, 0, nullptr, made) || !write(resampled_.data(), made)) return false;
      if (made == 0) return true;
    }
  }

  bool resample(const float* in, size_t count, size_t* used, size_t& made) {
    const size_t room = resampled_.size() / static_cast<size_t>(outChannels_);
    soxr_error_t error =
        soxr_process(resampler_.get(), in, count, used, resampled_.data(), room, &made);
    return !error || fail(error);
  }

  bool write(const float* frames, size_t count) {
    if (count == 0) return true;
    quantiser_.run(frames, count * static_cast<size_t>(outChannels_), pcm_);
    const auto n = static_cast<sf_count_t>(count);
    if ((written_ + n) * bytesPerFrame_ > kLargestWavData) return fail(kTooLongText);
    if (sf_writef_short(target_, pcm_.data(), n) != n) return fail(sf_strerror(target_));
    written_ += n;
    return true;
  }

  bool fail(std::string error) {
    error_ = std::move(error);
    return false;
  }

  SNDFILE* source_;
  SNDFILE* target_;
  int inChannels_;
  int outChannels_;
  int64_t declaredFrames_;
  int64_t bytesPerFrame_;
  int64_t read_ = 0;
  Quantiser quantiser_;
  Resampler resampler_;
  std::vector<float> mixed_;
  std::vector<float> resampled_;
  std::vector<short> pcm_;
  int64_t written_ = 0;
  std::string error_;
};

}  // namespace

bool is_playable_rate(int rate) {
  return rate == 44100 || rate == 22050;
}

bool is_playable_bits(int bits) {
  return bits == 16 || bits == 8;
}

std::string describe_format(const SoundFileFormat& f) {
  const char* layout = f.channels == 1 ? "mono" : f.channels == 2 ? "stereo" : nullptr;
  return f.kind + " " + f.encoding + " " + std::to_string(f.rate) + " Hz " +
         (layout ? layout : std::to_string(f.channels) + " channels");
}

std::optional<SoundFileFormat> read_sound_file_format(const std::string& path) {
  SF_INFO info{};
  SndFile file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return std::nullopt;
  return format_of(info);
}

double SoundFileConversion::clipped_share() const {
  const double samples = static_cast<double>(written.frames) * written.channels;
  return samples > 0 ? static_cast<double>(clippedSamples) / samples : 0;
}

SoundFileConversion convert_sound_file(const std::string& source, const std::string& target,
                                       const PlayableFormat& format) {
  SoundFileConversion result;
  // A pipe or a device would block the opening or never end.
  std::error_code typeError;
  if (!std::filesystem::is_regular_file(source, typeError))
    return failed(result, ConversionFailure::CannotRead, "not a regular file");
  SF_INFO in{};
  SndFile input(sf_open(source.c_str(), SFM_READ, &in));
  if (!input) return failed(result, ConversionFailure::CannotRead, sf_strerror(nullptr));
  result.source = format_of(in);
  if (in.channels < 1 || in.samplerate < 1)
    return failed(result, ConversionFailure::CannotRead, "no sound in the file");

  SF_INFO out{};
  out.samplerate = is_playable_rate(format.rate) ? format.rate : 44100;
  out.channels = format.mono || in.channels != 2 ? 1 : 2;
  const int bits = is_playable_bits(format.bits) ? format.bits : 16;
  out.format = SF_FORMAT_WAV | (bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);

  // Rounding needs dither unless every source sample is an integer the target holds as it is.
  const SubtypeName* subtype = subtype_of(in.format);
  const bool exact = subtype && subtype->exactBits > 0 && subtype->exactBits <= bits &&
                     in.samplerate == out.samplerate && in.channels == out.channels;

  // Refused before a byte is written when the length is known; a source that tells none is
  // stopped at the limit while it is written.
  const double outFrames = static_cast<double>(in.frames) * out.samplerate / in.samplerate;
  if (outFrames * out.channels * (bits / 8) > static_cast<double>(kLargestWavData))
    return failed(result, ConversionFailure::CannotWrite, kTooLongText);

  std::error_code folderError;
  const std::string folder = folder_part(target);
  if (!folder.empty()) std::filesystem::create_directories(folder, folderError);
  // A temporary of ours beside the target, so one that a kill leaves is cleared by a later write.
  std::string temporary;
  const int fd = create_temporary_beside(target, temporary);
  if (fd < 0) return failed(result, ConversionFailure::CannotWrite, std::strerror(errno));
  // libsndfile closes its descriptor when done; this second one keeps the temporary's lock
  // until the file has its name.
  const struct LockKeeper {
    int fd;
    ~LockKeeper() {
      if (fd >= 0) ::close(fd);
    }
  } lockKeeper{::dup(fd)};

  std::string detail;
  bool readFailed = false;
  int64_t written = 0;
  {
    SndFile output(sf_open_fd(fd, SFM_WRITE, &out, SF_TRUE));
    if (!output) {
      ::unlink(temporary.c_str());
      return failed(result, ConversionFailure::CannotWrite, sf_strerror(nullptr));
    }
    Converter converter(input.get(), in, output.get(), out, !exact);
    detail = converter.run(readFailed);
    result.clippedSamples = converter.clipped();
    written = converter.written();
    if (detail.empty()) sf_write_sync(output.get());
    if (detail.empty() && sf_error(output.get()) != SF_ERR_NO_ERROR)
      detail = sf_strerror(output.get());
  }
  // The temporary was made private; the finished file is readable as any file the user makes.
  if (detail.empty() && ::fchmod(lockKeeper.fd, new_file_mode()) != 0)
    detail = std::strerror(errno);
  ConversionFailure failure = ConversionFailure::None;
  if (!detail.empty())
    failure = readFailed ? ConversionFailure::CannotRead : ConversionFailure::CannotWrite;
  else
    failure = publish(temporary, target, detail);
  if (failure != ConversionFailure::None) {
    ::unlink(temporary.c_str());
    return failed(result, failure, detail);
  }
  result.written = {"WAV", bits == 8 ? "8 bit" : "16 bit", out.samplerate, out.channels, written};
  return result;
}

std::string converted_file_path(const std::string& source, const std::string& folder,
                                const PlayableFormat& format) {
  const std::string stem = file_stem(source);
  const int rate = is_playable_rate(format.rate) ? format.rate : 44100;
  const int bits = is_playable_bits(format.bits) ? format.bits : 16;
  const std::string base = in_folder(folder.empty() ? folder_part(source) : folder, stem) + "-" +
                           std::to_string(rate) + "Hz-" + std::to_string(bits) + "bit" +
                           (format.mono ? "-mono" : "");
  return free_wav_path(base);
}

std::string file_stem(const std::string& path) {
  const std::string name = file_name_part(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string free_wav_path(const std::string& base) {
  std::string path = base + ".wav";
  std::error_code error;
  for (int n = 2; std::filesystem::exists(path, error); ++n)
    path = base + "-" + std::to_string(n) + ".wav";
  return path;
}

}  // namespace sonarik
