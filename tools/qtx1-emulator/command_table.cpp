#include "tools/qtx1-emulator/command_table.h"

#include <algorithm>
#include <iterator>

namespace sonarik::emulator {
namespace {

constexpr unsigned kLastTestStep = 8;
constexpr unsigned kLastFunction = 172;

constexpr CommandInfo kCommands[] = {
    {kIdentify, ReplyKind::Identification, 0, 0},
    {kDiagnosis, ReplyKind::Frame, kLastTestStep, 0},
    {kDiagnosisTest, ReplyKind::Frame, kLastTestStep, 0},
    {kRemoteMode, ReplyKind::Frame, 1, 0},
    {kSwitchFunction, ReplyKind::Frame, kLastFunction, 1},
    {kReceiveFile, ReplyKind::Frame, 0, 0},
    {kSendFile, ReplyKind::Frame, 0, 0},
    {kInstallFirmware, ReplyKind::None, 0, 0},
    {kResetThrottle, ReplyKind::Frame, 0, 0},
};

constexpr std::size_t kIdentificationSize = 14;
constexpr std::size_t kVersionOffset = 7;
constexpr std::size_t kKeyOffsets[] = {8, 10, 11, 12, 13};

}  // namespace

const CommandInfo* find_command(std::uint8_t code) {
  auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                         [&](const CommandInfo& c) { return c.code == code; });
  return it == std::end(kCommands) ? nullptr : it;
}

std::size_t awaited_reply_size(ReplyKind reply) {
  switch (reply) {
    case ReplyKind::Identification:
      return kIdentificationSize;
    case ReplyKind::Frame:
      return kReplyFrameSize;
    case ReplyKind::None:
      break;
  }
  return 0;
}

std::string identification_reply(const std::string& version, const std::string& firmwareKey) {
  std::string reply(kIdentificationSize, ' ');
  reply[0] = static_cast<char>(kIdentify);
  reply.replace(1, 5, "QTX-1");
  reply.replace(kVersionOffset, std::min<std::size_t>(version.size(), 6), version, 0, 6);
  for (std::size_t i = 0; i < std::size(kKeyOffsets) && i < firmwareKey.size(); ++i)
    reply[kKeyOffsets[i]] = firmwareKey[i];
  return reply;
}

std::string plain_reply(std::uint8_t code) {
  std::string reply(kReplyFrameSize, '\0');
  reply[0] = static_cast<char>(code);
  return reply;
}

}  // namespace sonarik::emulator
