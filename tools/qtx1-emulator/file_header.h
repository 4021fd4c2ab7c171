// The 18-byte header that opens every file exchange: speed code, length, name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sonarik::emulator {

constexpr std::size_t kFileHeaderSize = 18;
constexpr std::size_t kMaxFileNameLength = 12;

struct FileHeader {
  int baudCode = 0;
  std::uint32_t length = 0;           // big-endian on the wire
  std::string name;                   // as sent, up to its terminator
  std::vector<std::string> problems;  // how the layout departs from the rules
};

// Reads a header of exactly kFileHeaderSize bytes.
FileHeader parse_file_header(std::string_view bytes);

// Sound files and the project backup have their data phase at the chosen speed; every other
// file stays at 115200 baud.
bool uses_data_speed(std::string_view name);

// Four bytes, most significant first.
std::string big_endian_32(std::uint32_t value);

}  // namespace sonarik::emulator
