#include "core/recovery_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/atomic_file.h"
#include "core/file_io.h"
#include "core/paths.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkerExtension = ".active";
constexpr const char* kCopyExtension = ".recovery";
constexpr std::string_view kFirstHeader = "sonarik-recovery 1\n";
constexpr std::string_view kHeader = "sonarik-recovery 2\n";
// A copy holds one project file; anything far larger is not ours.
constexpr uintmax_t kLargestCopy = uintmax_t{64} << 20;

// A name no other run shares, also when a crashed run had the same process number.
std::string run_name() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return "run-" + std::to_string(::getpid()) + "-" +
         std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Opens `path` and locks it for this run; -1 when another run holds it or it cannot be opened.
int lock_file(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void remove_file(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

std::string recovery_file_bytes(std::time_t keptAt, const std::string& originalPath,
                                const std::string& projectBytes,
                                const std::optional<FileStamp>& base) {
  char baseLine[48] = "";
  if (base && base->exists)
    std::snprintf(baseLine, sizeof baseLine, "%llu %016llx",
                  static_cast<unsigned long long>(base->size),
                  static_cast<unsigned long long>(base->hash));
  return std::string(kHeader) + std::to_string(static_cast<long long>(keptAt)) + "\n" + baseLine +
         "\n" + std::to_string(originalPath.size()) + "\n" + originalPath + projectBytes;
}

std::optional<RecoveredCopy> parse_recovery_file(const std::string& fileBytes) {
  const bool first = fileBytes.starts_with(kFirstHeader);
  if (!first && !fileBytes.starts_with(kHeader)) return std::nullopt;
  size_t pos = kHeader.size();
  const auto line = [&](std::string& text) {
    const size_t end = fileBytes.find('\n', pos);
    if (end == std::string::npos || end - pos > 40) return false;
    text = fileBytes.substr(pos, end - pos);
    pos = end + 1;
    return true;
  };
  const auto number = [&](long long& value) {
    std::string text;
    if (!line(text) || text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
      return false;
    value = std::stoll(text);
    return true;
  };
  RecoveredCopy copy;
  long long keptAt = 0, pathSize = 0;
  std::string base;
  if (!number(keptAt) || (!first && !line(base)) || !number(pathSize)) return std::nullopt;
  if (static_cast<unsigned long long>(pathSize) > fileBytes.size() - pos) return std::nullopt;
  if (!base.empty()) {
    unsigned long long size = 0, hash = 0;
    int used = 0;
    if (std::sscanf(base.c_str(), "%llu %16llx%n", &size, &hash, &used) != 2 ||
        used != static_cast<int>(base.size()))
      return std::nullopt;
    copy.base = FileStamp{true, size, 0, hash};
  }
  copy.keptAt = static_cast<std::time_t>(keptAt);
  copy.originalPath = fileBytes.substr(pos, static_cast<size_t>(pathSize));
  copy.bytes = fileBytes.substr(pos + static_cast<size_t>(pathSize));
  return copy;
}

RecoveryStore::RecoveryStore(std::string folder) : folder_(with_trailing_separator(folder)) {
  std::error_code error;
  fs::create_directories(folder_, error);
  const std::string name = folder_ + run_name();
  markerPath_ = name + kMarkerExtension;
  copyPath_ = name + kCopyExtension;
  markerFd_ = lock_file(markerPath_, O_CREAT | O_EXCL);
  if (markerFd_ >= 0) worker_ = std::thread([this] { work(); });
}

RecoveryStore::~RecoveryStore() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
  // The marker's lock goes with the descriptor; its file stays to tell the next run.
  ::close(markerFd_);
}

std::vector<RecoveredCopy> RecoveryStore::left_by_ended_runs() const {
  std::vector<RecoveredCopy> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    const std::string marker = entry.path().string();
    if (entry.path().extension() != kMarkerExtension || marker == markerPath_) continue;
    const int fd = lock_file(marker, 0);
    if (fd < 0) continue;  // its run is still going
    ::close(fd);
    const std::string copyPath = entry.path().parent_path() / entry.path().stem();
    std::string bytes;
    std::optional<RecoveredCopy> copy;
    if (read_file_bytes(copyPath + kCopyExtension, bytes, kLargestCopy))
      copy = parse_recovery_file(bytes);
    if (!copy) {
      // A run that ended with nothing unsaved, or whose copy is unreadable: nothing to offer.
      remove_file(copyPath + kCopyExtension);
      remove_file(marker);
      continue;
    }
    copy->copyPath = copyPath + kCopyExtension;
    copy->markerPath = marker;
    found.push_back(std::move(*copy));
  }
  std::sort(found.begin(), found.end(),
            [](const RecoveredCopy& a, const RecoveredCopy& b) { return a.keptAt > b.keptAt; });
  return found;
}

void forget_recovered_copy(const RecoveredCopy& copy) {
  remove_file(copy.copyPath);
  remove_file(copy.markerPath);
}

void RecoveryStore::keep(std::string bytes, std::string originalPath,
                         const std::optional<FileStamp>& base) {
  if (!active()) return;
  {
    std::lock_guard lock(mutex_);
    pending_ = Request::Write;
    pendingBytes_ = recovery_file_bytes(std::time(nullptr), originalPath, bytes, base);
  }
  wake_.notify_all();
}

void RecoveryStore::discard() {
  if (!active()) return;
  {
    std::lock_guard lock(mutex_);
    pending_ = Request::Remove;
    pendingBytes_.clear();
  }
  wake_.notify_all();
}

void RecoveryStore::wait_until_written() {
  if (!active()) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return pending_ == Request::None && !writing_; });
}

void RecoveryStore::end_normally() {
  if (!active()) return;
  discard();
  wait_until_written();
  remove_file(markerPath_);
}

void RecoveryStore::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || pending_ != Request::None; });
    if (pending_ == Request::None) return;  // stopping with nothing left to write
    const Request request = pending_;
    std::string bytes = std::move(pendingBytes_);
    pending_ = Request::None;
    writing_ = true;
    lock.unlock();
    // A failed write keeps the previous copy; the next edit tries again.
    if (request == Request::Write)
      (void)write_file_atomically(copyPath_, bytes);
    else
      remove_file(copyPath_);
    lock.lock();
    writing_ = false;
    idle_.notify_all();
  }
}

}  // namespace sonarik
