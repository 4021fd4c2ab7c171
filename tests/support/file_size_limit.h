// Limits the size of the files this process may write, for as long as it lives: a write beyond
// fails with EFBIG, as on a card that fills up in the middle of a file.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace sonarik::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(size_t bytes) {
    // Without this the kernel ends the process instead of failing the write.
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = SIG_DFL;
};

}  // namespace sonarik::testing
