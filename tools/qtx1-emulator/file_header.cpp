/*
 * Decodes the 18-byte header that opens a file exchange and supplies two helpers for it.
 * parse_file_header never rejects input: each departure from the layout goes into problems, and a
 * best-effort header is still returned.
 */
#include "tools/qtx1-emulator/file_header.h"

#include <algorithm>

namespace sonarik::emulator {
namespace {

constexpr std::size_t kNameOffset = 5;

}  // namespace

FileHeader parse_file_header(std::string_view bytes) {
  FileHeader header;
  header.baudCode = static_cast<std::uint8_t>(bytes[0]);
  // Bytes 1 to 4 hold the length, most significant first: 00 00 12 34 gives 4660.
  for (std::size_t i = 1; i < kNameOffset; ++i)
    header.length = (header.length << 8) | static_cast<std::uint8_t>(bytes[i]);
  std::string_view rest = bytes.substr(kNameOffset);
  std::size_t end = rest.find('\0');
  if (end == std::string_view::npos || end > kMaxFileNameLength) {
    header.problems.push_back("the file name is longer than 12 characters or not terminated");
    end = std::min(rest.size(), kMaxFileNameLength);
  }
  header.name = std::string(rest.substr(0, end));
  if (header.name.empty()) header.problems.push_back("the file name is empty");
  std::string_view padding = rest.substr(std::min(rest.size(), end + 1));
  if (std::any_of(padding.begin(), padding.end(), [](char c) { return c != '\0'; }))
    header.problems.push_back("the bytes after the file name are not all 0");
  return header;
}

bool uses_data_speed(std::string_view name) {
  // Matches anywhere in the name, so "a.raw.txt" also counts.
  return name.find(".raw") != std::string_view::npos || name.find(".bak") != std::string_view::npos;
}

// Fills from the last byte back: 4660 gives 00 00 12 34.
std::string big_endian_32(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 3; i >= 0; --i, value >>= 8)
    bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
  return bytes;
}

}  // namespace sonarik::emulator
