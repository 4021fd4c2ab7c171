#include "core/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/atomic_file.h"
#include "core/file_io.h"
#include "core/paths.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

// Every staged file holds a descriptor (and with it the lock that keeps other runs' cleaning
// away) until the commit; beyond this many (a whole sound set fits) the batch commits what it
// has. Where the process may hold fewer, running out of descriptors commits early as well.
constexpr size_t kMostStaged = 200;
// From this many files a batch flushes the whole file system that holds them (the card) once.
constexpr size_t kFlushFileSystemFrom = 8;
constexpr size_t kCopyChunk = size_t{1} << 20;

std::error_code last_error() {
  return {errno ? errno : EIO, std::generic_category()};
}

// A failure that committing what is staged cures: it frees the space of the files replaced and
// the descriptors held.
bool cured_by_commit(const std::error_code& error) {
  return error == std::errc::no_space_on_device || error == std::errc::too_many_files_open ||
         error == std::errc::too_many_files_open_in_system ||
         (error.category() == std::generic_category() && error.value() == EDQUOT);
}

// Saving over a symbolic link replaces what the link points to, not the link itself.
// A chain of links is followed a bounded number of steps, so a loop of links cannot hang.
std::string resolved_target(const std::string& path) {
  fs::path resolved = path;
  std::error_code error;
  for (int step = 0; step < 16 && fs::is_symlink(resolved, error); ++step) {
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) break;
    resolved = target.is_absolute() ? target : resolved.parent_path() / target;
  }
  return resolved.string();
}

bool holds_exactly(const std::string& path, std::string_view bytes) {
  std::error_code error;
  if (fs::file_size(path, error) != bytes.size() || error) return false;
  std::string content;
  return read_file_bytes(path, content, bytes.size()) && content == bytes;
}

std::error_code copy_by_reading(int in, int out) {
  std::string buffer(kCopyChunk, '\0');
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return last_error();
    if (n == 0) return {};
    if (std::error_code error = write_all_to(out, {buffer.data(), static_cast<size_t>(n)}))
      return error;
  }
}

// The kernel copies between two files of one disk without passing the bytes through us; where it
// cannot (another file system, an old kernel), the bytes are read and written.
std::error_code copy_file_into(const std::string& source, int out) {
  // Not blocking on open, so a pipe in place of a sound is refused rather than waited on.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return last_error();
  struct stat info {};
  std::error_code error;
  if (::fstat(in, &info) != 0)
    error = last_error();
  else if (!S_ISREG(info.st_mode))
    error = std::make_error_code(std::errc::invalid_argument);
  bool copied = false;
  while (!error && !copied) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
    if (n > 0) continue;
    if (n == 0) {
      copied = true;
    } else if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
      // Nothing was copied by the kernel when the first call failed so; the rest by hand.
      error = copy_by_reading(in, out);
      copied = true;
    } else if (errno != EINTR) {
      error = last_error();
    }
  }
  ::close(in);
  return error;
}

}  // namespace

FileBatch::~FileBatch() {
  discard();
}

std::error_code FileBatch::stage(const std::string& path, const Writer& writer) {
  if (staged_.size() >= kMostStaged)
    if (std::error_code error = commit()) return error;
  std::error_code error = stage_once(path, writer);
  if (cured_by_commit(error) && !staged_.empty()) {
    if ((error = commit())) return error;
    error = stage_once(path, writer);
  }
  return error;
}

std::error_code FileBatch::stage_bytes(const std::string& path, std::string_view bytes) {
  if (holds_exactly(resolved_target(path), bytes)) return {};
  return stage(path, [bytes](int fd) { return write_all_to(fd, bytes); });
}

std::error_code FileBatch::stage_copy(const std::string& path, const std::string& source) {
  return stage(path, [&source](int fd) { return copy_file_into(source, fd); });
}

std::error_code FileBatch::stage_once(const std::string& requestedPath, const Writer& writer) {
  const std::string path = resolved_target(requestedPath);
  if (std::error_code refused = refusal_to_replace(path)) return refused;
  const bool firstInFolder = cleaned_.insert(folder_part(path)).second;
  std::string temporary;
  errno = 0;
  const int fd = create_temporary_beside(path, temporary, firstInFolder);
  if (fd < 0) return last_error();
  // The new file keeps the permissions of the one it replaces; a new one follows the umask.
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : new_file_mode();
  std::error_code error = writer(fd);
  errno = 0;
  if (!error && ::fchmod(fd, mode) != 0) error = last_error();
  if (error) {
    ::unlink(temporary.c_str());  // before the close, while the lock still guards it
    ::close(fd);
    return error;
  }
  // The disk starts on the file now, while the next one is made, rather than all at the commit.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  staged_.push_back({fd, std::move(temporary), path});
  return {};
}

std::error_code FileBatch::commit() {
  std::error_code error = flush();
  std::set<std::string> folders;
  size_t renamed = 0;
  // Renamed while still open, so the locks keep another run's cleaning away to the end.
  for (; !error && renamed < staged_.size(); ++renamed) {
    const Staged& s = staged_[renamed];
    errno = 0;
    if (std::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
      error = last_error();
      break;
    }
    folders.insert(folder_part(s.target));
  }
  for (size_t i = 0; i < renamed; ++i) ::close(staged_[i].fd);
  staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(renamed));
  discard();
  for (const std::string& folder : folders) sync_folder(folder);
  return error;
}

std::error_code FileBatch::flush() const {
  if (staged_.size() >= kFlushFileSystemFrom) {
    // One flush per file system: it writes what is pending and commits the journal once, where
    // a flush per file would also wait for the disk's cache once per file.
    std::set<dev_t> flushed;
    for (const Staged& s : staged_) {
      struct stat info {};
      errno = 0;
      if (::fstat(s.fd, &info) != 0) return last_error();
      if (flushed.insert(info.st_dev).second && ::syncfs(s.fd) != 0) return last_error();
    }
    return {};
  }
  // A few files are flushed each on its own, which leaves what else the disk holds alone.
  for (const Staged& s : staged_) {
    errno = 0;
    if (::fdatasync(s.fd) != 0) return last_error();
  }
  return {};
}

void FileBatch::discard() {
  for (const Staged& s : staged_) {
    ::unlink(s.temporary.c_str());
    ::close(s.fd);
  }
  staged_.clear();
}

std::error_code write_all_to(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    errno = 0;
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return last_error();
    written += static_cast<size_t>(n);
  }
  return {};
}

std::error_code write_file_atomically(const std::string& path, std::string_view bytes) {
  FileBatch batch;
  if (std::error_code error =
          batch.stage(path, [bytes](int fd) { return write_all_to(fd, bytes); }))
    return error;
  return batch.commit();
}

std::error_code write_file_if_changed(const std::string& path, std::string_view bytes) {
  FileBatch batch;
  if (std::error_code error = batch.stage_bytes(path, bytes)) return error;
  return batch.commit();
}

}  // namespace sonarik
