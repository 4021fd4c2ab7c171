// Switching module functions from the PC (the module's remote trigger mode), and the partner
// device test that drives a partner device with short frames ten times per second.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/app_settings.h"
#include "link/cable_link.h"

namespace sonarik {

inline constexpr int kRemoteRowCount = 3;

// The function number of row 1..3 from the settings; rows the settings leave at 0 get the
// defaults 66, 1 and 31.
int remote_function(const AppSettings& settings, int row);

enum class CommandResult {
  Answered,  // the module answered with the command's code
  Dropped,   // another exchange was running: nothing was sent
  Failed,    // no or a wrong reply; the port was reopened and the window stays
  Ended,     // the port is gone or the fifth failure in a row: the window must close
};

// The remote trigger window's exchanges. One command at a time: a button pressed while an
// exchange waits is dropped, not queued.
class RemoteTrigger {
 public:
  static constexpr int kFailuresBeforeGivingUp = 5;
  static constexpr double kReplyTimeLimit = 1.0;

  explicit RemoteTrigger(CableLink& link) : link_(link) {}

  CommandResult send_function_command(uint8_t code, uint8_t parameter1, uint8_t parameter2);
  // Puts the module into remote trigger mode (the window opens).
  CommandResult begin();
  // Switches one function on or off.
  CommandResult switch_function(int function, bool on);
  // Takes the module out of remote trigger mode and closes the port (the window closes).
  void end();

  bool busy() const { return busy_; }
  int timeout_count() const { return timeoutCount_; }
  int bad_reply_count() const { return badReplyCount_; }

 private:
  CommandResult give_up(int reasonText);

  CableLink& link_;
  bool busy_ = false;
  int timeoutCount_ = 0;
  int badReplyCount_ = 0;
};

using PartnerFrame = std::array<uint8_t, 3>;

// What the partner test window sends: an action leaves one frame pending for the next tick
// (a second action before it replaces the first); a tick without one sends the speed.
class PartnerFrames {
 public:
  static constexpr int kFirstFunction = 66;
  static constexpr int kVolumeSliderMaximum = 88;  // the volume travels as 88 minus the slider
  static constexpr int kSpeedSliderMaximum = 255;

  void choose_function(int function) { function_ = function; }
  int function() const { return function_; }
  // "ein"/"aus" and the momentary button. False, with nothing pending, for a function above
  // 127: the frame marks "on" in bit 7 and cannot name it.
  bool switch_function(bool on);
  void set_volume(int sliderValue);
  void set_speed(int sliderValue);
  bool pending() const { return pending_.has_value(); }
  // The frame the tick sends now.
  PartnerFrame next_frame();

 private:
  int function_ = kFirstFunction;
  int speed_ = 0;
  std::optional<PartnerFrame> pending_;
};

// Sends three bytes without waiting for a reply. False when the port is not open: the user is
// told, and the window closes.
bool send_partner_frame(CableLink& link, const PartnerFrame& frame);

// The partner test window's port: the port chosen in the port list (its device, else its number).
// The partner device has no identification to search for, so under the automatic search it is
// the port the partner device has always been sold for, port 6.
class PartnerTest {
 public:
  static constexpr int kAutomaticPortNumber = 6;

  explicit PartnerTest(CableLink& link) : link_(link) {}
  bool open();
  // One timer tick; false when the window must close.
  bool tick() { return send_partner_frame(link_, frames_.next_frame()); }
  void close();
  PartnerFrames& frames() { return frames_; }

 private:
  CableLink& link_;
  PartnerFrames frames_;
};

}  // namespace sonarik
