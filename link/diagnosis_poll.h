// The diagnosis window's exchange with the module: one request and one 256-byte frame per timer
// tick, the failure counters and the reopening of the port after each missing or wrong reply.
// Driven by ticks, so the window's timer and the command line's loop run the same code.
#pragma once

#include <optional>
#include <string>

#include "link/cable_link.h"
#include "link/diagnosis_frame.h"
#include "link/diagnosis_recording.h"
#include "link/test_program.h"

namespace sonarik {

enum class PollOutcome { Skipped, Decoded, TimedOut, BadReply };
enum class OnlineIndicator { Unchanged, Online, Offline };

struct PollResult {
  PollOutcome outcome = PollOutcome::Skipped;
  OnlineIndicator indicator = OnlineIndicator::Unchanged;
  std::string frameBytes;                   // the frame as received, when one was decoded
  std::optional<DiagnosisFrame> frame;      // its values (the curve marks its table position)
  std::optional<DiagnosisDisplay> display;  // what the window shows for it
  std::optional<std::string> recordTime;    // the recording's time after this frame
  bool testRan = false;                     // the test program looked at the display
  bool testPassed = false;                  // every check has passed: close in 2 s
  bool closeWindow = false;                 // a close asked for during the poll is due now
};

// The diagnosis status texts stand indented in the status line.
std::string diagnosis_status(const std::string& text);

class DiagnosisPoll {
 public:
  static constexpr double kFrameTimeLimit = 0.5;

  explicit DiagnosisPoll(CableLink& link) : link_(link) {}

  // A new activation of the window: counters, close request, test latches and history cleared;
  // in test mode the test box is ticked so the module runs through its steps.
  void activate(bool testMode);
  // One timer tick: a poll, then (port open, poll good, test mode) the test program.
  PollResult tick();
  // One exchange; ticks that arrive while it waits are skipped.
  PollResult poll();
  // The user closes the window. True when it may close now (the port is closed); false while a
  // poll runs: the poll then closes it when it ends.
  bool close();

  bool busy() const { return busy_; }
  bool test_mode() const { return testMode_; }
  int timeout_count() const { return timeoutCount_; }
  int bad_reply_count() const { return badReplyCount_; }
  // Playback shows recorded frames; a poll that ends meanwhile does not turn the indicator red.
  void set_playing(bool playing) { playing_ = playing; }

  DiagnosisDecoder& decoder() { return decoder_; }
  DiagnosisRecorder& recorder() { return recorder_; }
  TestStepper& stepper() { return stepper_; }
  const TestProgram& test_program() const { return testProgram_; }

 private:
  // Counts a failure, reopens the port and reports whether the window should show it.
  bool note_failure(int& count);
  void show_failure(PollResult& result, int text);
  void show_frame(PollResult& result, std::string reply);
  void finish(PollResult& result);
  void close_port();

  CableLink& link_;
  DiagnosisDecoder decoder_;
  DiagnosisRecorder recorder_;
  TestStepper stepper_;
  TestProgram testProgram_;
  std::optional<DiagnosisDisplay> lastDisplay_;
  bool testMode_ = false;
  bool busy_ = false;
  bool closeRequested_ = false;
  bool playing_ = false;
  int timeoutCount_ = 0;
  int badReplyCount_ = 0;
};

}  // namespace sonarik
