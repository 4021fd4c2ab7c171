/*
 * Runs the module's main loop. serve peeks each byte: a frame-start byte leads to a whole command
 * frame for handle_frame, and any other byte is taken. A 0x00 marks the next frame as prefixed,
 * and every other such byte goes to handle_other. handle_frame logs and checks the frame, builds
 * its reply with reply_for and sends it through answer. It calls act only when the reply went out
 * intact, and act hands file commands to FileExchange. install_firmware changes
 * identity_.firmwareKey, which later identification replies carry.
 */
#include "tools/qtx1-emulator/frame_dispatch.h"

#include <algorithm>
#include <iterator>

#include "tools/qtx1-emulator/speed_check.h"

namespace sonarik::emulator {
namespace {

// The program writes a frame in one go; its bytes trail the first only by their wire time.
constexpr auto kFrameWait = std::chrono::milliseconds(500);
constexpr std::uint8_t kResetPrefix = 0x00;

// Frames for a partner device: 0x01, a kind, a value; no reply.
constexpr std::uint8_t kPartnerStart = 0x01;
constexpr std::size_t kPartnerFrameSize = 3;
// A partner frame's kind 1 to 3 picks a name here by kind - 1: 01 02 40 logs "partner speed 64".
constexpr const char* kPartnerKinds[] = {"function", "speed", "volume"};

constexpr const char* kFirmwareFile = "firmware.tmp";
// The key is bytes 4 to 8 of the image, so an image needs at least 9 bytes.
constexpr std::size_t kFirmwareKeyOffset = 4;
constexpr std::size_t kFirmwareKeySize = 5;

std::string on_off(unsigned value) {
  return value ? "on" : "off";
}

}  // namespace

void FrameDispatcher::serve() {
  bool prefixed = false;
  // With no deadline, peek_byte returns nullopt only on a stop, which ends the loop.
  while (auto first = link_.peek_byte(ModuleLink::kForever)) {
    if (*first != kFrameStart) {
      link_.read(1, ModuleLink::kForever);
      // Only the byte right before a frame counts: 00 05 followed by a frame leaves that frame
      // unprefixed.
      prefixed = *first == kResetPrefix;
      if (!prefixed) handle_other(*first);
      continue;
    }
    // The frame starts at the peeked start byte. If it is not whole within 500 ms, only that byte
    // is dropped, so the rest is scanned again.
    auto frame = link_.read(kCommandFrameSize, Clock::now() + kFrameWait);
    if (frame) {
      handle_frame(*frame, prefixed);
    } else if (!link_.stopping()) {
      report_.violation("a command frame stopped after its first byte");
      link_.read(1, ModuleLink::kForever);
    }
    prefixed = false;
  }
}

void FrameDispatcher::handle_other(std::uint8_t first) {
  std::optional<std::string> rest;
  // Peeked, so bytes that do not make a partner frame stay buffered for the loop; kind stays 0
  // when the peek fails.
  if (first == kPartnerStart) rest = link_.peek(kPartnerFrameSize - 1, Clock::now() + kFrameWait);
  unsigned kind = rest ? static_cast<std::uint8_t>((*rest)[0]) : 0;
  if (kind >= 1 && kind <= std::size(kPartnerKinds)) {
    link_.read(kPartnerFrameSize - 1, ModuleLink::kForever);
    report_.event(std::string("partner ") + kPartnerKinds[kind - 1] + " " +
                  std::to_string(static_cast<std::uint8_t>((*rest)[1])));
    return;
  }
  report_.event("stray-byte " + hex_byte(first));
}

void FrameDispatcher::handle_frame(std::string_view frame, bool prefixed) {
  auto code = static_cast<std::uint8_t>(frame[1]);
  auto parameter1 = static_cast<std::uint8_t>(frame[2]);
  auto parameter2 = static_cast<std::uint8_t>(frame[3]);
  const std::string name = "frame " + hex_byte(code);
  report_.event(name);
  check_frame_speed(link_.speed(), name, report_);
  const CommandInfo* command = find_command(code);
  if (command == nullptr) {
    report_.violation("unknown command " + hex_byte(code));
    return;
  }
  // Out-of-range parameters are reported, but the command is still answered and acted on.
  if (parameter1 > command->maxParameter1 || parameter2 > command->maxParameter2)
    report_.violation(name + " with parameters " + std::to_string(parameter1) + ", " +
                      std::to_string(parameter2));
  if (code == kResetThrottle && !prefixed)
    report_.violation("the reset command came without its 0x00 prefix");
  // Logged before the reply: once the program has its answer, the line is in the log.
  if (auto line = describe(*command, parameter1, parameter2)) report_.event(*line);
  // Commands without a reply go straight to act; a withheld or altered reply skips act.
  if (command->reply != ReplyKind::None && !answer(*command, reply_for(*command, parameter1)))
    return;
  act(*command);
}

std::optional<std::string> FrameDispatcher::describe(const CommandInfo& command,
                                                     std::uint8_t parameter1,
                                                     std::uint8_t parameter2) const {
  switch (command.code) {
    case kRemoteMode:
      return "remote-mode " + on_off(parameter1);
    case kSwitchFunction:
      return "function " + std::to_string(parameter1) + " " + on_off(parameter2);
    case kResetThrottle:
      return "throttle-reset";
    default:
      return std::nullopt;
  }
}

std::string FrameDispatcher::reply_for(const CommandInfo& command, std::uint8_t parameter1) {
  if (command.reply == ReplyKind::Identification)
    return identity_.foreignReply.value_or(
        identification_reply(identity_.version, identity_.firmwareKey));
  if (command.code == kDiagnosis || command.code == kDiagnosisTest)
    return diagnosis_.next_frame(command.code, parameter1);
  return plain_reply(command.code);
}

bool FrameDispatcher::answer(const CommandInfo& command, std::string reply) {
  const std::string code = hex_byte(command.code);
  // NoReply is checked first and returns, so the other two faults are not consulted and a fault of
  // theirs marked once is kept.
  if (faults_.fires(FaultKind::NoReply, command.code)) {
    report_.event("reply-withheld " + code);
    return false;
  }
  bool intact = true;
  if (!reply.empty() && faults_.fires(FaultKind::WrongReply, command.code)) {
    reply[0] = static_cast<char>(~reply[0]);
    report_.event("reply-wrong " + code);
    intact = false;
  }
  if (faults_.fires(FaultKind::ShortReply, command.code)) {
    // Cuts the reply to one byte under the awaited size, e.g. 4 of 5; min keeps a reply that is
    // already shorter.
    reply.resize(std::min(reply.size(), awaited_reply_size(command.reply) - 1));
    report_.event("reply-short " + code);
    intact = false;
  }
  link_.send(reply);
  return intact;
}

void FrameDispatcher::act(const CommandInfo& command) {
  switch (command.code) {
    case kReceiveFile:
      files_.receive_file();
      break;
    case kSendFile:
      files_.send_file();
      break;
    case kInstallFirmware:
      install_firmware();
      break;
    default:
      break;
  }
}

// The module installs the image it received last and from then on identifies with its key.
void FrameDispatcher::install_firmware() {
  auto image = card_.read(kFirmwareFile);
  if (!image || image->size() < kFirmwareKeyOffset + kFirmwareKeySize) {
    report_.violation("install command without a firmware image on the card");
    return;
  }
  identity_.firmwareKey = image->substr(kFirmwareKeyOffset, kFirmwareKeySize);
  report_.event("firmware-installed " + identity_.firmwareKey);
}

}  // namespace sonarik::emulator
