/*
 * Runs the diagnosis window's request and reply cycle and turns each outcome into a PollResult.
 * poll sends the command for the current test step, reads one reply and routes it to show_failure
 * or show_frame. busy_ keeps other ticks out while it waits, and finish serves a close that
 * arrived meanwhile; tick adds the test program on top. activate must come before a new session,
 * since it resets the counters, the stepper, the decoder and the last display the test reads.
 */
#include "link/diagnosis_poll.h"

#include "link/port_reopen.h"
#include "link/protocol.h"

namespace sonarik {
namespace {

constexpr int kTimeoutText = 686;
constexpr int kBadReplyText = 687;
constexpr int kRecordingText = 685;
constexpr int kOnlineText = 684;
constexpr double kCloseDelay = 0.1;

}  // namespace

std::string diagnosis_status(const std::string& text) {
  return "       " + text;
}

void DiagnosisPoll::activate(bool testMode) {
  testMode_ = testMode;
  closeRequested_ = false;
  timeoutCount_ = badReplyCount_ = 0;
  testProgram_ = TestProgram();
  stepper_ = TestStepper();
  stepper_.set_checked(testMode);
  decoder_.reset();
  lastDisplay_.reset();
}

PollResult DiagnosisPoll::tick() {
  if (busy_) return {};
  PollResult result = poll();
  if (result.closeWindow || !testMode_ || !link_.port.is_open() || link_.ops().transferFailed ||
      !lastDisplay_)
    return result;
  result.testRan = true;
  result.testPassed = testProgram_.update(*lastDisplay_);
  return result;
}

PollResult DiagnosisPoll::poll() {
  PollResult result;
  if (busy_) return result;
  link_.ops().transferFailed = false;
  busy_ = true;
  stepper_.update(testMode_);

  const Command command = testMode_ ? Command::DiagnosisTest : Command::Diagnosis;
  if (link_.port.is_open()) link_.port.discard_input();
  // Stale input is discarded first so the reply read next belongs to this request; the stepper's
  // step rides in the command frame.
  send_bytes(link_, command_frame(command, static_cast<uint8_t>(stepper_.step())));
  std::string reply = rs232_in(link_, kReplyFrameSize, kFrameTimeLimit);

  const bool timedOut = reply == kTimeoutMarker;
  if (timedOut) {
    result.outcome = PollOutcome::TimedOut;
    if (note_failure(timeoutCount_)) show_failure(result, kTimeoutText);
  } else {
    timeoutCount_ = 0;
  }
  if (!timedOut && !reply_is(reply, command)) {
    result.outcome = PollOutcome::BadReply;
    if (note_failure(badReplyCount_)) show_failure(result, kBadReplyText);
  } else if (!timedOut) {
    badReplyCount_ = 0;
  }
  busy_ = false;
  // A reply that arrived and matched resets both counters, so that case always reaches show_frame;
  // a timeout leaves badReplyCount_ untouched.
  if (timeoutCount_ == 0 && badReplyCount_ == 0) show_frame(result, std::move(reply));
  finish(result);
  return result;
}

bool DiagnosisPoll::note_failure(int& count) {
  count_failure(count);
  reopen_port(link_);
  // The port is reopened on every failure, but the window hears of it only once the counter is
  // past 1 and no playback runs.
  return count > 1 && !playing_;
}

void DiagnosisPoll::show_failure(PollResult& result, int text) {
  link_.ops().transferFailed = true;
  result.indicator = OnlineIndicator::Offline;
  link_.host().set_status(diagnosis_status(link_.session.text(text)));
}

void DiagnosisPoll::show_frame(PollResult& result, std::string reply) {
  Host& host = link_.host();
  result.outcome = PollOutcome::Decoded;
  result.indicator = OnlineIndicator::Online;
  // Raw bytes are recorded before parsing, so a frame the parser rejects still lands in the file.
  if (recorder_.recording()) {
    recorder_.append(reply);
    result.recordTime = recorder_.time_text(host.decimal_mark());
  }
  host.set_status(
      diagnosis_status(link_.session.text(recorder_.recording() ? kRecordingText : kOnlineText)));
  result.frame = parse_diagnosis_frame(reply);
  if (result.frame) {
    lastDisplay_ = decoder_.decode(*result.frame, host.decimal_mark(), testMode_);
    result.display = lastDisplay_;
  }
  result.frameBytes = std::move(reply);
}

// A close asked for while the poll waited is served on every way out of the poll, so a window
// closed during a run of failures still closes.
void DiagnosisPoll::finish(PollResult& result) {
  if (!closeRequested_) return;
  closeRequested_ = false;
  close_port();
  result.closeWindow = true;
}

bool DiagnosisPoll::close() {
  // Recording stops at once, even when closing the port has to wait for the running poll.
  recorder_.stop();
  if (busy_) {
    closeRequested_ = true;
    return false;
  }
  close_port();
  return true;
}

void DiagnosisPoll::close_port() {
  if (!link_.port.is_open()) return;
  link_.host().delay(kCloseDelay);
  link_.port.close();
}

}  // namespace sonarik
