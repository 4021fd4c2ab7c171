// A window's claim on the project file it shows, so that a second window and `sonarik-cli set`
// know the file is open in a window. The claim is a lock on a file in the runtime folder named
// after the project's canonical path: the lock, not the file, is the claim, so a window that
// crashed claims nothing any more.
#pragma once

#include <string>

namespace sonarik {

class WindowClaim {
 public:
  // Claims `projectPath` unless another window has; held() tells.
  WindowClaim(const std::string& projectPath, const std::string& runtimeFolder);
  ~WindowClaim();
  WindowClaim(const WindowClaim&) = delete;
  WindowClaim& operator=(const WindowClaim&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  std::string claimPath_;
  int fd_ = -1;
};

// Whether a running window has claimed `projectPath`.
bool open_in_window(const std::string& projectPath, const std::string& runtimeFolder);

}  // namespace sonarik
