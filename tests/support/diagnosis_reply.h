// A diagnosis reply built value by value, as the module sends it: 256 bytes, byte 0 the command,
// two-byte values most significant first. For tests that serve or read made-up frames.
#pragma once

#include <cstddef>
#include <string>

namespace sonarik::testing {

class DiagnosisReply {
 public:
  explicit DiagnosisReply(int command = 0x02) : bytes_(256, '\0') { put8(0, command); }
  DiagnosisReply& put8(size_t offset, int value) {
    bytes_[offset] = static_cast<char>(value & 0xFF);
    return *this;
  }
  // Negative values as two's complement.
  DiagnosisReply& put16(size_t offset, int value) {
    put8(offset, (value >> 8) & 0xFF);
    return put8(offset + 1, value & 0xFF);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace sonarik::testing
