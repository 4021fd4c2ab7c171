#include "sdcard/wav_to_raw.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/atomic_file.h"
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

// Reads the pieces, converts and writes them (to `out` and/or `kept`, either may be null); the
// caller owns the temporary file's fate.
WavToRaw convert_pieces(std::FILE* in, std::FILE* out, std::string* kept, int format,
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
    errno = 0;
    if (out && !raw.empty() && std::fwrite(raw.data(), 1, raw.size(), out) != raw.size()) {
      result.error = last_error();
      return result;
    }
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
                            const std::string& name, const Session& session,
                            const PieceProgress& progress) {
  WavToRaw result;
  WavHeader header;
  int format = 0;
  File in = open_wav_data(wavPath, name, session, header, format, result);
  if (!in) return result;
  // A name of our own beside the target, so two programs writing the same card never share one.
  std::string temporary;
  errno = 0;
  const int fd = create_temporary_beside(rawPath, temporary);
  if (fd >= 0) ::fchmod(fd, 0644);  // readable like any other file the card holds
  File out(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
  if (!out) {
    if (fd >= 0) {
      ::close(fd);
      std::error_code ignored;
      fs::remove(temporary, ignored);
    }
    result.error = last_error();
    return result;
  }
  result =
      convert_pieces(in.get(), out.get(), nullptr, format, header, volume, name, session, progress);
  errno = 0;
  // On the disk before the rename, so a power cut never leaves a short file under the raw name.
  if (result.ok() && (std::fflush(out.get()) != 0 || ::fsync(::fileno(out.get())) != 0))
    result.error = last_error();
  // Renamed while still open, so its lock keeps another run's cleaning away to the end.
  if (result.ok()) fs::rename(temporary, rawPath, result.error);
  if (std::fclose(out.release()) != 0 && result.ok()) result.error = last_error();
  if (result.ok()) sync_folder(folder_part(rawPath));
  if (!result.ok()) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return result;
}

WavToRaw measure_wav_conversion(const std::string& wavPath, int volume, const std::string& name,
                                const Session& session, std::string* raw) {
  WavToRaw result;
  WavHeader header;
  int format = 0;
  File in = open_wav_data(wavPath, name, session, header, format, result);
  if (!in) return result;
  return convert_pieces(in.get(), nullptr, raw, format, header, volume, name, session, {});
}

}  // namespace sonarik
