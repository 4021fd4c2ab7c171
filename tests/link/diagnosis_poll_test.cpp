/*
 * Drives a DiagnosisPoll over an acting link against the emulator, which serves a recording of one
 * frame, with reply faults where a test asks for them. Each tick sends one diagnosis command,
 * waits for the reply and reports the outcome, the online indicator, the decoded display, the
 * record time and any test results in a PollResult. A poll must be activated, in normal or test
 * mode, before it ticks. Failures are counted across ticks, a recorder on the poll appends good
 * frames, and close reports whether the window may close while a tick is waiting.
 */
#include "link/diagnosis_poll.h"

#include <functional>
#include <string>
#include <vector>

#include "link/protocol.h"
#include "tests/link/acting_host.h"

namespace sonarik::testing {
namespace {

class DiagnosisPollTest : public ActingLinkTest {
 protected:
  // Starts the emulator serving a recording whose one frame carries a known battery value.
  void start_with(const std::vector<std::string>& faults) {
    std::string frame(kDiagnosisFrameSize, '\0');
    frame[64] = 0x02;
    // 0x02A0 is 672, the raw value the decoder shows as 12,0 V.
    frame[65] = static_cast<char>(0xA0);  // 12.0 V
    work.write("served.dat", frame);
    start_acting({"--diagnosis", work.file("served.dat")}, faults);
  }

  // The poll is built on the fixture's acting link and lives for the whole test, so loops activate
  // it again for each case.
  DiagnosisPoll poll{actingLink};
};

TEST_F(DiagnosisPollTest, GoodFrameIsDecodedAndShownOnline) {
  start_with({});
  poll.activate(false);
  const PollResult r = poll.tick();
  EXPECT_EQ(r.outcome, PollOutcome::Decoded);
  EXPECT_EQ(r.indicator, OnlineIndicator::Online);
  ASSERT_TRUE(r.display.has_value());
  EXPECT_EQ(r.display->battery, "12,0 V");
  // A normal-mode tick writes the diagnosis command with argument 0.
  EXPECT_EQ(port.writes.back(), command_frame(Command::Diagnosis, 0));
  EXPECT_EQ(actingHost.statuses.back(), "       <684>");
  EXPECT_FALSE(r.testRan);
  EXPECT_EQ(stop_emulator(), 0);
}

TEST_F(DiagnosisPollTest, FailuresCountReopenAndShowFromTheSecondInARow) {
  struct Case {
    const char* fault;
    PollOutcome outcome;
    std::string status;
  };
  for (const Case& c : {Case{"no-reply:0x02:once", PollOutcome::TimedOut, "       <686>"},
                        Case{"wrong-reply:0x02:once", PollOutcome::BadReply, "       <687>"}}) {
    // Each fault is given twice with ":once", so two ticks in a row fail and the third is
    // answered.
    start_with({c.fault, c.fault});
    poll.activate(false);
    const PollResult first = poll.tick();
    EXPECT_EQ(first.outcome, c.outcome) << c.fault;
    // A single failure leaves the indicator as it was, reports no transfer failure, and reopens
    // the port for the next try.
    EXPECT_EQ(first.indicator, OnlineIndicator::Unchanged) << c.fault;
    EXPECT_FALSE(actingSession.ops.transferFailed) << c.fault;
    EXPECT_TRUE(port.is_open()) << c.fault;  // opened again

    const PollResult second = poll.tick();
    EXPECT_EQ(second.outcome, c.outcome) << c.fault;
    // A second failure in a row turns the indicator offline and marks the transfer as failed.
    EXPECT_EQ(second.indicator, OnlineIndicator::Offline) << c.fault;
    EXPECT_TRUE(actingSession.ops.transferFailed) << c.fault;
    EXPECT_EQ(actingHost.statuses.back(), c.status) << c.fault;

    // The module answers again: the window recovers by itself.
    const PollResult third = poll.tick();
    EXPECT_EQ(third.indicator, OnlineIndicator::Online) << c.fault;
    // A good reply resets both failure counters to zero.
    EXPECT_EQ(poll.timeout_count() + poll.bad_reply_count(), 0) << c.fault;
    EXPECT_FALSE(actingSession.ops.transferFailed) << c.fault;
    // Closing the port and stopping the emulator lets the next case start with fresh faults.
    port.close();
    stop_emulator();
  }
}

TEST_F(DiagnosisPollTest, TestModeAsksWithTheTestCommandAndRunsTheTestProgram) {
  start_with({});
  poll.activate(true);
  // In test mode the first write uses the test command with argument 0 and the seventh uses
  // argument 1; the test result comes with the eighth tick.
  for (int i = 0; i < 7; ++i) poll.tick();
  const PollResult r = poll.tick();
  EXPECT_TRUE(r.testRan);
  EXPECT_FALSE(r.testPassed);
  // Step 7 passes on the served frame while the test as a whole does not.
  EXPECT_TRUE(poll.test_program().passed(7));  // the served battery value
  EXPECT_EQ(port.writes[0], command_frame(Command::DiagnosisTest, 0));
  EXPECT_EQ(port.writes[6], command_frame(Command::DiagnosisTest, 1));
  EXPECT_EQ(stop_emulator(), 0);
}

TEST_F(DiagnosisPollTest, RecordingAppendsEachGoodFrame) {
  start_with({});
  poll.activate(false);
  ASSERT_TRUE(poll.recorder().start(work.file("rec.dat")));
  PollResult r;
  // After three ticks the time is (3 - 1) / 20 = 0,100 s.
  for (int i = 0; i < 3; ++i) r = poll.tick();
  poll.recorder().stop();
  EXPECT_EQ(r.recordTime, "000,100 s");
  EXPECT_EQ(actingHost.statuses.back(), "       <685>");
  EXPECT_EQ(work.read("rec.dat").size(), 3 * kDiagnosisFrameSize);
  // The emulator serves the same frame each time, so the first record equals the bytes of the last
  // good frame.
  EXPECT_EQ(work.read("rec.dat").substr(0, 256), r.frameBytes);
}

TEST_F(DiagnosisPollTest, CloseDuringAPollWaitsForItsEnd) {
  for (const char* fault : {"", "no-reply:0x02"}) {
    // An empty fault name means no faults; the second pass leaves every diagnosis poll without a
    // reply.
    start_with(*fault ? std::vector<std::string>{fault} : std::vector<std::string>{});
    poll.activate(false);
    bool closedAtOnce = true;
    PollResult skipped;
    // onPump runs while the outer tick waits for the reply. Inside it, close returns false because
    // a poll is running, and the nested tick is skipped.
    actingHost.onPump = [&] {
      closedAtOnce = poll.close();
      skipped = poll.tick();
    };
    const PollResult r = poll.tick();
    EXPECT_FALSE(closedAtOnce) << fault;
    EXPECT_EQ(skipped.outcome, PollOutcome::Skipped) << fault;
    // The outer tick then asks for the window to close and leaves the port closed.
    EXPECT_TRUE(r.closeWindow) << fault;
    EXPECT_FALSE(port.is_open()) << fault;
    EXPECT_TRUE(poll.close()) << fault;  // nothing runs now
    stop_emulator();
  }
}

}  // namespace
}  // namespace sonarik::testing
