// Where the answers to diagnosis requests come from: a recording played in a loop, or frames
// made up on the fly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sonarik::emulator {

class DiagnosisSource {
 public:
  // Made-up frames that carry the firmware of this version text ("V1.40a" shows as 1.40a).
  explicit DiagnosisSource(std::string_view versionText);

  // Plays the records of a recording file (256 bytes each, no header) in a loop; bytes after the
  // last whole record are ignored. Throws std::runtime_error when the file cannot be read or
  // holds no whole record.
  void play_recording(const std::string& path);

  // The next frame, its byte 0 set to the request's command code.
  std::string next_frame(std::uint8_t command, unsigned testStep);

 private:
  std::string firmware_;
  std::string records_;
  std::size_t recordCount_ = 0;
  unsigned tick_ = 0;
};

}  // namespace sonarik::emulator
