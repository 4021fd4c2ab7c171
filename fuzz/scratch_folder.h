// A private folder under the system's temporary folder for one fuzzing process, removed when
// the process ends normally.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace sonarik::fuzzing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    // Parallel fuzzing jobs must not share a folder: take a fresh random name until one is new.
    do {
      path_ = temp / ("sonarik-fuzz-" + std::to_string(random()) + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sonarik::fuzzing
