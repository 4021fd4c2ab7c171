#include "sdcard/wav_to_raw.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/file_batch.h"
#include "core/paths.h"
#include "sdcard/sound_conversion.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::error_code last_error() {
  return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

WavRefusal damaged(const std::string& name, const Session& session) {
  return WavRefusal{"", session.text(258) + "\n" + name};
}

// Reads the pieces, converts and writes them (to the descriptor `out` unless it is -1, and to
// `kept` unless it is null); the caller owns the temporary file's fate.
WavToRaw convert_pieces(std::FILE* in, int out, std::string* kept, int format,
                        const WavHeader& header, int volume, const std::string& name,
                        const Session& session, const PieceProgress& progress) {
  WavToRaw result;
  result.dataSize = header.dataSize;
  const int64_t pieces = std::max<int64_t>(1, (header.dataSize + kPieceBytes - 1) / kPieceBytes);
  std::vector<uint8_t> piece(static_cast<size_t>(std::min<int64_t>(header.dataSize, kPieceBytes)));
  std::vector<uint8_t> raw;
  int64_t remaining = header.dataSize;
  for (int64_t number = 1; remaining > 0; ++number) {
    if (progress) progress(number, pieces);
    const size_t size = static_cast<size_t>(std::min<int64_t>(remaining, kPieceBytes));
    errno = 0;
    if (std::fread(piece.data(), 1, size, in) != size) {
      // The file shrank since its size was checked: treat it like a damaged one.
      if (std::ferror(in))
        result.error = last_error();
      else
        result.refusal = damaged(name, session);
      return result;
    }
    result.clipped += static_cast<int64_t>(convert_piece(format, piece.data(), size, volume, raw));
    result.outputSamples += static_cast<int64_t>(raw.size() / 2);
    if (kept) kept->append(raw.begin(), raw.end());
    if (out >= 0 &&
        (result.error = write_all_to(out, {reinterpret_cast<const char*>(raw.data()), raw.size()})))
      return result;
    remaining -= static_cast<int64_t>(size);
  }
  return result;
}

// Opens the WAV file at its first sample after the same checks the conversion makes; on failure
// `result` says why and nothing is returned.
File open_wav_data(const std::string& wavPath, const std::string& name, const Session& session,
                   WavHeader& header, int& format, WavToRaw& result) {
  header = read_wav_header(wavPath);
  std::error_code sizeError;
  const auto fileSize = fs::file_size(wavPath, sizeError);
  if (sizeError) {
    result.error = sizeError;
    return nullptr;
  }
  if (auto refusal = wav_refusal(header, name, session)) {
    result.refusal = std::move(refusal);
    return nullptr;
  }
  format = conversion_format(header);
  if (format == 0 || header.dataOffset + header.dataSize > static_cast<int64_t>(fileSize)) {
    result.refusal = damaged(name, session);
    return nullptr;
  }
  errno = 0;
  File in(std::fopen(wavPath.c_str(), "rb"));
  if (!in || std::fseek(in.get(), static_cast<long>(header.dataOffset), SEEK_SET) != 0) {
    result.error = last_error();
    return nullptr;
  }
  return in;
}

}  // namespace

double WavToRaw::clipped_percent() const {
  return outputSamples == 0 ? 0 : static_cast<double>(clipped) / outputSamples * 100;
}

WavToRaw convert_wav_to_raw(const std::string& wavPath, const std::string& rawPath, int volume,
                            const std::string& name, const Session& session, FileBatch& batch,
                            const PieceProgress& progress) {
  WavToRaw result;
  WavHeader header;
  int format = 0;
  File in = open_wav_data(wavPath, name, session, header, format, result);
  if (!in) return result;
  const std::error_code staged = batch.stage(rawPath, [&](int out) {
    // From the first sample each time: a full card makes the batch run the writer once more.
    errno = 0;
    if (std::fseek(in.get(), static_cast<long>(header.dataOffset), SEEK_SET) != 0)
      return last_error();
    result =
        convert_pieces(in.get(), out, nullptr, format, header, volume, name, session, progress);
    // A refused file stages nothing either; any error makes the batch drop the temporary.
    return result.refusal ? std::make_error_code(std::errc::operation_canceled) : result.error;
  });
  if (!result.refusal) result.error = staged;
  return result;
}

WavToRaw convert_wav_to_raw(const std::string& wavPath, const std::string& rawPath, int volume,
                            const std::string& name, const Session& session,
                            const PieceProgress& progress) {
  FileBatch batch;
  WavToRaw result = convert_wav_to_raw(wavPath, rawPath, volume, name, session, batch, progress);
  if (result.ok()) result.error = batch.commit();
  return result;
}

WavToRaw measure_wav_conversion(const std::string& wavPath, int volume, const std::string& name,
                                const Session& session, std::string* raw) {
  WavToRaw result;
  WavHeader header;
  int format = 0;
  File in = open_wav_data(wavPath, name, session, header, format, result);
  if (!in) return result;
  return convert_pieces(in.get(), -1, raw, format, header, volume, name, session, {});
}

}  // namespace sonarik
