// Windows-1252 <-> UTF-8: the module's files and the project file are single-byte text, the
// program works in UTF-8 internally.
#pragma once

#include <string>
#include <string_view>

namespace sonarik {

std::string cp1252_to_utf8(std::string_view bytes);
// True when every byte is below 0x80: such text reads the same in both encodings.
bool is_ascii(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?"; invalid UTF-8 bytes are taken as
// Windows-1252 bytes already, so text that never was UTF-8 survives a round trip.
std::string utf8_to_cp1252(std::string_view text);

}  // namespace sonarik
