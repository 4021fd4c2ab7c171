#include "link/remote_trigger.h"

#include <algorithm>

#include "link/port_reopen.h"
#include "link/protocol.h"

namespace sonarik {
namespace {

constexpr int kErrorTitleText = 289;
constexpr int kPortNotOpenText = 264;
constexpr int kGivingUpText = 265;
constexpr int kTimeoutsText = 266;
constexpr int kBadRepliesText = 267;
constexpr double kCloseDelay = 0.1;
constexpr uint8_t kPartnerAddress = 0x01;
constexpr uint8_t kPartnerFunction = 0x01;
constexpr uint8_t kPartnerSpeed = 0x02;
constexpr uint8_t kPartnerVolume = 0x03;
constexpr int kPartnerOnFlag = 128;

void tell_port_not_open(CableLink& link) {
  Session& s = link.session;
  s.host.message(MessageIcon::Critical, s.text(kErrorTitleText), s.text(kPortNotOpenText));
  link.port.close();
}

}  // namespace

int remote_function(const AppSettings& settings, int row) {
  static constexpr std::array<int, kRemoteRowCount> kDefaults = {66, 1, 31};
  if (row < 1 || row > kRemoteRowCount) return 0;
  const int stored = settings.remoteFunctions[row - 1];
  return stored != 0 ? stored : kDefaults[row - 1];
}

CommandResult RemoteTrigger::send_function_command(uint8_t code, uint8_t parameter1,
                                                   uint8_t parameter2) {
  if (busy_) return CommandResult::Dropped;
  busy_ = true;
  link_.ops().transferFailed = false;
  if (!link_.port.is_open()) {
    tell_port_not_open(link_);
    busy_ = false;
    return CommandResult::Ended;
  }
  link_.port.discard_input();
  const auto command = static_cast<Command>(code);
  send_bytes(link_, command_frame(command, parameter1, parameter2));
  const std::string reply = rs232_in(link_, kReplyFrameSize, kReplyTimeLimit);

  if (reply == kTimeoutMarker)
    count_failure(timeoutCount_);
  else
    timeoutCount_ = 0;
  if (reply_is(reply, command)) {
    badReplyCount_ = 0;
    busy_ = false;
    return CommandResult::Answered;
  }
  // A missing reply is also a reply without the command's code: both counters see it.
  count_failure(badReplyCount_);
  if (timeoutCount_ >= kFailuresBeforeGivingUp) return give_up(kTimeoutsText);
  if (badReplyCount_ >= kFailuresBeforeGivingUp) return give_up(kBadRepliesText);
  reopen_port(link_);
  busy_ = false;
  return CommandResult::Failed;
}

CommandResult RemoteTrigger::give_up(int reasonText) {
  Session& s = link_.session;
  s.host.message(MessageIcon::Critical, s.text(kErrorTitleText),
                 s.text(kGivingUpText) + "\n\n" + s.text(reasonText));
  link_.port.close();
  busy_ = false;
  timeoutCount_ = badReplyCount_ = 0;  // the window ends; its next opening starts afresh
  s.ops.transferFailed = true;
  return CommandResult::Ended;
}

CommandResult RemoteTrigger::begin() {
  return send_function_command(static_cast<uint8_t>(Command::RemoteMode), 1, 0);
}

CommandResult RemoteTrigger::switch_function(int function, bool on) {
  return send_function_command(static_cast<uint8_t>(Command::SwitchFunction),
                               static_cast<uint8_t>(function), on ? 1 : 0);
}

void RemoteTrigger::end() {
  if (!link_.port.is_open()) return;
  send_function_command(static_cast<uint8_t>(Command::RemoteMode), 0, 0);
  link_.host().delay(kCloseDelay);
  link_.port.close();
}

bool PartnerFrames::switch_function(bool on) {
  if (function_ < 0 || function_ >= kPartnerOnFlag) return false;
  pending_ = PartnerFrame{kPartnerAddress, kPartnerFunction,
                          static_cast<uint8_t>(function_ + (on ? kPartnerOnFlag : 0))};
  return true;
}

void PartnerFrames::set_volume(int sliderValue) {
  const int value = kVolumeSliderMaximum - std::clamp(sliderValue, 0, kVolumeSliderMaximum);
  pending_ = PartnerFrame{kPartnerAddress, kPartnerVolume, static_cast<uint8_t>(value)};
}

void PartnerFrames::set_speed(int sliderValue) {
  speed_ = std::clamp(sliderValue, 0, kSpeedSliderMaximum);
}

PartnerFrame PartnerFrames::next_frame() {
  const PartnerFrame frame =
      pending_.value_or(PartnerFrame{kPartnerAddress, kPartnerSpeed, static_cast<uint8_t>(speed_)});
  pending_.reset();
  return frame;
}

bool send_partner_frame(CableLink& link, const PartnerFrame& frame) {
  if (!link.port.is_open()) {
    tell_port_not_open(link);
    return false;
  }
  link.port.discard_input();
  link.port.write(std::string_view(reinterpret_cast<const char*>(frame.data()), frame.size()));
  return true;
}

bool PartnerTest::open() {
  frames_ = PartnerFrames();
  const int number = link_.session.settings.serialPortIndex;
  const std::string device =
      !link_.device.empty() ? link_.device
                            : link_.directory.device(number != 0 ? number : kAutomaticPortNumber);
  return !device.empty() && link_.port.open(device);
}

void PartnerTest::close() {
  // Opening always sets 115200 baud again, so nothing else of the line settings needs undoing.
  if (link_.port.is_open()) link_.port.close();
}

}  // namespace sonarik
