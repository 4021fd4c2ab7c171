// The commands the module understands: what each is answered with and which parameters it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sonarik::emulator {

constexpr std::uint8_t kFrameStart = 0xAA;
constexpr std::size_t kCommandFrameSize = 4;
constexpr std::size_t kReplyFrameSize = 256;

enum Command : std::uint8_t {
  kIdentify = 0x01,
  kDiagnosis = 0x02,
  kDiagnosisTest = 0x03,
  kRemoteMode = 0x04,
  kSwitchFunction = 0x05,
  kReceiveFile = 0x06,
  kSendFile = 0x07,
  kInstallFirmware = 0x08,
  kResetThrottle = 0x11,
};

enum class ReplyKind { Identification, Frame, None };

struct CommandInfo {
  std::uint8_t code;
  ReplyKind reply;
  unsigned maxParameter1;
  unsigned maxParameter2;
};

// Nullptr for a code the module does not know.
const CommandInfo* find_command(std::uint8_t code);

// How many bytes the program waits for: the firmware check reads 14 bytes of the identification,
// every other answered command a whole frame.
std::size_t awaited_reply_size(ReplyKind reply);

// The identification reply: the command code, "QTX-1", the version text at bytes 7 to 12 and the
// firmware key at byte 8 and bytes 10 to 13. Where the two overlap the key wins, since it is
// what decides about a firmware update.
std::string identification_reply(const std::string& version, const std::string& firmwareKey);

// A reply frame that carries nothing beyond its command code.
std::string plain_reply(std::uint8_t code);

}  // namespace sonarik::emulator
