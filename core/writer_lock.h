// Keeps two programs from editing one file at once: each takes this lock before it loads the
// file and holds it until its save has been renamed into place, so the second writer works on
// the first one's result instead of overwriting it with an older load.
#pragma once

#include <chrono>
#include <string>
#include <system_error>

namespace sonarik {

class WriterLock {
 public:
  // Waits up to `wait` for the lock of `path` (the file to be written; a link counts as the file
  // it points to). A lock that cannot be had says why in error(); in a folder that is missing or
  // without write permission none is taken and none is needed, since no save there can happen.
  explicit WriterLock(const std::string& path,
                      std::chrono::milliseconds wait = std::chrono::seconds(20));
  ~WriterLock();
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  bool held() const { return fd_ >= 0; }
  const std::error_code& error() const { return error_; }

 private:
  std::string lockPath_;
  int fd_ = -1;
  std::error_code error_;
};

// The name of the lock file beside `file` (".NAME.sonarik-lock"): an advisory lock on a file of
// its own, since the file itself is replaced by every save and a lock on it would go with it.
std::string writer_lock_path(const std::string& file);

}  // namespace sonarik
