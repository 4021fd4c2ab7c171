#include "link/protocol.h"

#include <algorithm>

#include "link/cable_link.h"

namespace sonarik {

std::string command_frame(Command command, uint8_t parameter1, uint8_t parameter2) {
  return {static_cast<char>(0xAA), static_cast<char>(command), static_cast<char>(parameter1),
          static_cast<char>(parameter2)};
}

std::optional<std::string> file_header(uint8_t baudCode, uint32_t length, std::string_view name) {
  if (name.size() > kHeaderNameLimit) return std::nullopt;
  std::string header(kFileHeaderSize, '\0');
  header[0] = static_cast<char>(baudCode);
  for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
  header.replace(5, name.size(), name);
  return header;
}

int reply_byte(std::string_view reply, size_t position) {
  return position < reply.size() ? static_cast<unsigned char>(reply[position]) : -1;
}

bool reply_is(std::string_view reply, Command command) {
  return reply_byte(reply, 0) == static_cast<int>(command);
}

uint32_t announced_length(std::string_view reply) {
  uint32_t length = 0;
  for (size_t i = 1; i <= 4; ++i)
    length = (length << 8) | static_cast<uint32_t>(std::max(reply_byte(reply, i), 0));
  return length;
}

std::string module_version_text(std::string_view reply) {
  return reply.size() > 7 ? std::string(reply.substr(7, 6)) : std::string();
}

std::string module_firmware_key(std::string_view reply) {
  if (reply.size() < kIdentificationSize) return {};
  return std::string(1, reply[8]) + std::string(reply.substr(10, 4));
}

bool travels_at_chosen_speed(std::string_view fileName) {
  return fileName.find(".raw") != std::string_view::npos ||
         fileName.find(".bak") != std::string_view::npos;
}

FrameReply judge_reply(std::string_view reply, Command command) {
  if (reply == kTimeoutMarker) return FrameReply::TimedOut;
  return reply_is(reply, command) ? FrameReply::Answered : FrameReply::Wrong;
}

}  // namespace sonarik
