#include "tests/tools/cable_steps.h"

#include <algorithm>

namespace sonarik::testing {
namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kSendBlock = 2048;
constexpr std::size_t kFetchBlock = 512;

}  // namespace

std::string command_frame(std::uint8_t code, std::uint8_t parameter1, std::uint8_t parameter2) {
  return {'\xAA', static_cast<char>(code), static_cast<char>(parameter1),
          static_cast<char>(parameter2)};
}

std::string file_header(int baudCode, std::uint32_t length, std::string_view name) {
  std::string header(kHeaderSize, '\0');
  header[0] = static_cast<char>(baudCode);
  for (int i = 0; i < 4; ++i)
    header[static_cast<std::size_t>(1 + i)] = static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
  header.replace(5, name.size(), name);
  return header.substr(0, kHeaderSize);
}

std::string transact(SerialTerminal& port, std::string_view frame, std::size_t replySize) {
  port.write(frame);
  return port.read(replySize);
}

std::string reset_exchange(SerialTerminal& port) {
  return transact(port, std::string(1, '\0') + command_frame(0x11));
}

SendSteps send_file(SerialTerminal& port, std::string_view name, std::string_view data,
                    int baudCode, unsigned dataBaud, std::size_t ackedBlocks) {
  SendSteps steps;
  steps.commandReply = transact(port, command_frame(0x06));
  steps.headerReply =
      transact(port, file_header(baudCode, static_cast<std::uint32_t>(data.size()), name), 1);
  if (steps.headerReply != "\x01") return steps;
  port.set_speed(dataBaud);
  for (std::size_t offset = 0; offset < data.size(); offset += kSendBlock) {
    std::string_view block = data.substr(offset, kSendBlock);
    port.write(block);
    steps.blocks.push_back(block.size());
    if (steps.blocks.size() > ackedBlocks) break;
    steps.acks += port.read(1);
  }
  port.set_speed(115200);
  return steps;
}

FetchSteps fetch_file(SerialTerminal& port, std::string_view name, std::size_t maxBlocks) {
  FetchSteps steps;
  steps.commandReply = transact(port, command_frame(0x07));
  steps.headerReply = transact(port, file_header(kFrameBaudCode, 0, name), 5);
  if (steps.headerReply.size() != 5 || steps.headerReply[0] != '\x01') return steps;
  std::size_t length = announced_length(steps.headerReply);
  port.write(std::string(1, '\0'));
  while (steps.data.size() < length && steps.blocks.size() < maxBlocks) {
    std::string block = port.read(std::min(kFetchBlock, length - steps.data.size()));
    steps.blocks.push_back(block.size());
    steps.data += block;
    port.write("\x01");
  }
  return steps;
}

std::uint32_t announced_length(std::string_view headerReply) {
  std::uint32_t length = 0;
  for (std::size_t i = 1; i < 5 && i < headerReply.size(); ++i)
    length = (length << 8) | static_cast<std::uint8_t>(headerReply[i]);
  return length;
}

}  // namespace sonarik::testing
