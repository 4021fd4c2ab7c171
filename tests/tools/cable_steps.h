// The program's steps of the cable protocol, written out byte by byte for the emulator's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tools/serial_terminal.h"

namespace sonarik::testing {

constexpr std::size_t kFrameReplySize = 256;
constexpr int kFrameBaudCode = 103;

std::string command_frame(std::uint8_t code, std::uint8_t parameter1 = 0,
                          std::uint8_t parameter2 = 0);
// The 18-byte header: speed code, length (big-endian), name, zero padding.
std::string file_header(int baudCode, std::uint32_t length, std::string_view name);

// Sends a command frame and reads `replySize` bytes of its reply.
std::string transact(SerialTerminal& port, std::string_view frame,
                     std::size_t replySize = kFrameReplySize);

// The reset frame with its 0x00 prefix; its 256-byte reply comes right back only when the module
// is waiting for a command, so it proves that an exchange has been given up.
std::string reset_exchange(SerialTerminal& port);

struct SendSteps {
  std::string commandReply;
  std::string headerReply;
  std::vector<std::size_t> blocks;  // sizes of the blocks sent
  std::string acks;                 // one byte per acknowledged block
};

// Sends a file with 0x06: header, then blocks of 2048 bytes each followed by its acknowledgement
// (the first `ackedBlocks` only; the block after them is sent without waiting). The data phase
// runs at `dataBaud`, the port returns to 115200 afterwards.
SendSteps send_file(SerialTerminal& port, std::string_view name, std::string_view data,
                    int baudCode = kFrameBaudCode, unsigned dataBaud = 115200,
                    std::size_t ackedBlocks = SIZE_MAX);

struct FetchSteps {
  std::string commandReply;
  std::string headerReply;          // 5 bytes: found flag, length
  std::vector<std::size_t> blocks;  // sizes of the blocks received
  std::string data;
};

// Fetches a file with 0x07: header, 0x00 to start, 0x01 after each block of 512 bytes (at most
// `maxBlocks`).
FetchSteps fetch_file(SerialTerminal& port, std::string_view name,
                      std::size_t maxBlocks = SIZE_MAX);

// Bytes 1 to 4 of a fetch header reply.
std::uint32_t announced_length(std::string_view headerReply);

}  // namespace sonarik::testing
