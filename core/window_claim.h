// A window's claim on the project file it shows, so that a second window and `sonarik-cli set`
// know the file is open in a window. The claim is a lock on a file in the runtime folder named
// after the project's canonical path: the lock, not the file, is the claim, so a window that
// crashed claims nothing any more.
//
// The claiming window also listens on a local socket beside its claim, so that a second window
// offered the same file can ask it to come forward. What they say is fixed and short.
#pragma once

#include <string>
#include <string_view>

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

// The socket on which the window that claimed `projectPath` listens. Only the claim's holder
// may make it, so a socket found there without a claim is a crashed window's and goes.
std::string window_channel_path(const std::string& projectPath, const std::string& runtimeFolder);

// A second window's request, and the answer of the window that came forward.
inline constexpr std::string_view kComeForwardRequest = "sonarik: come forward\n";
inline constexpr std::string_view kComeForwardAnswer = "sonarik: here\n";

enum class ChannelMessage { Incomplete, Complete, Invalid };
// What the bytes received so far are against `expected`: anything longer or other is invalid,
// so a listener never reads more than a request's length.
ChannelMessage check_channel_message(std::string_view received, std::string_view expected);

}  // namespace sonarik
