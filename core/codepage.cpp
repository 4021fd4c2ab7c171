#include "core/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace sonarik {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined, which
// are passed through as the C1 control of the same value.
constexpr std::array<uint16_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t code_point_of(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    uint16_t mapped = kHighTable[byte - 0x80];
    return mapped ? mapped : byte;
  }
  return byte;
}

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char byte_for(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (size_t i = 0; i < kHighTable.size(); ++i)
    if (kHighTable[i] == cp || (kHighTable[i] == 0 && cp == 0x80 + i))
      return static_cast<char>(0x80 + i);
  return '?';
}

// Decodes one UTF-8 sequence at `i`; returns its length, 0 when the bytes are not valid UTF-8.
size_t decode_utf8(std::string_view s, size_t i, uint32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  size_t length = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (length == 0 || i + length > s.size()) return 0;
  cp = b & (0xFF >> (length + 1));
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return length;
}

// The length of the plain ASCII start of `bytes`, checked eight bytes at a time.
size_t ascii_prefix(std::string_view bytes) {
  size_t ascii = 0;
  for (uint64_t word = 0; ascii + 8 <= bytes.size(); ascii += 8) {
    std::memcpy(&word, bytes.data() + ascii, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
  return ascii;
}

}  // namespace

bool is_ascii(std::string_view bytes) {
  return bytes.empty() || ascii_prefix(bytes) == bytes.size();
}

std::string cp1252_to_utf8(std::string_view bytes) {
  if (bytes.empty()) return {};  // a missing value, the most common text of a sparse file
  // Most text is plain ASCII, the same in both: copied whole.
  const size_t ascii = ascii_prefix(bytes);
  std::string out(bytes.substr(0, ascii));
  if (ascii == bytes.size()) return out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes.substr(ascii)) append_utf8(out, code_point_of(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8_to_cp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    uint32_t cp = 0;
    size_t length = decode_utf8(text, i, cp);
    if (length == 0) {
      out.push_back(static_cast<char>(b));
      ++i;
    } else {
      out.push_back(byte_for(cp));
      i += length;
    }
  }
  return out;
}

}  // namespace sonarik
