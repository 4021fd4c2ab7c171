#include "link/remote_trigger.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "link/protocol.h"
#include "tests/link/acting_host.h"

namespace sonarik::testing {
namespace {

class RemoteTriggerTest : public ActingLinkTest {
 protected:
  void start_with(const std::vector<std::string>& faults) { start_acting({}, faults); }

  RemoteTrigger remote{actingLink};
};

TEST_F(RemoteTriggerTest, WindowLifeSendsModeAndFunctionFrames) {
  start_with({});
  EXPECT_EQ(remote.begin(), CommandResult::Answered);
  EXPECT_EQ(remote.switch_function(66, true), CommandResult::Answered);
  EXPECT_EQ(remote.switch_function(66, false), CommandResult::Answered);
  remote.end();
  EXPECT_FALSE(port.is_open());
  const std::vector<std::string> expected = {
      command_frame(Command::RemoteMode, 1, 0), command_frame(Command::SwitchFunction, 66, 1),
      command_frame(Command::SwitchFunction, 66, 0), command_frame(Command::RemoteMode, 0, 0)};
  EXPECT_EQ(port.writes, expected);
  EXPECT_TRUE(actingHost.messages.empty());
  EXPECT_EQ(stop_emulator(), 0);
}

TEST_F(RemoteTriggerTest, ReleaseWhilePressWaitsIsDropped) {
  start_with({});
  CommandResult release = CommandResult::Answered;
  actingHost.onPump = [&] { release = remote.switch_function(31, false); };
  EXPECT_EQ(remote.switch_function(31, true), CommandResult::Answered);
  EXPECT_EQ(release, CommandResult::Dropped);
  EXPECT_EQ(port.writes, std::vector<std::string>{command_frame(Command::SwitchFunction, 31, 1)});
  EXPECT_FALSE(remote.busy());
}

TEST_F(RemoteTriggerTest, FifthFailureInARowEndsTheWindow) {
  struct Case {
    const char* fault;
    std::string message;
  };
  for (const Case& c :
       {Case{"wrong-reply:0x05", "<265>\n\n<267>"}, Case{"no-reply:0x05", "<265>\n\n<266>"}}) {
    start_with({c.fault});
    actingHost.messages.clear();
    for (int i = 1; i < RemoteTrigger::kFailuresBeforeGivingUp; ++i) {
      EXPECT_EQ(remote.switch_function(1, true), CommandResult::Failed) << c.fault << " " << i;
      EXPECT_TRUE(port.is_open()) << c.fault;  // opened again for the next try
      EXPECT_FALSE(remote.busy()) << c.fault;
    }
    EXPECT_EQ(remote.switch_function(1, true), CommandResult::Ended) << c.fault;
    ASSERT_EQ(actingHost.messages.size(), 1u) << c.fault;
    EXPECT_EQ(actingHost.messages[0].title, "<289>");
    EXPECT_EQ(actingHost.messages[0].text, c.message);
    EXPECT_TRUE(actingSession.ops.transferFailed);
    EXPECT_FALSE(port.is_open());
    stop_emulator();
  }
}

TEST_F(RemoteTriggerTest, ClosedPortEndsTheWindowWithoutSending) {
  EXPECT_EQ(remote.begin(), CommandResult::Ended);
  ASSERT_EQ(actingHost.messages.size(), 1u);
  EXPECT_EQ(actingHost.messages[0].text, "<264>");
  EXPECT_TRUE(port.writes.empty());
  EXPECT_FALSE(send_partner_frame(actingLink, {1, 2, 3}));
  EXPECT_EQ(actingHost.messages.size(), 2u);
}

TEST_F(RemoteTriggerTest, PartnerTestSendsOneFrameEachTick) {
  start({});
  ports.devices.assign(PartnerTest::kAutomaticPortNumber, "");
  ports.devices.back() = emulator->device();
  actingLink.device.clear();  // under the automatic search the partner window takes port 6
  PartnerTest partner(actingLink);
  ASSERT_TRUE(partner.open());
  partner.frames().set_volume(20);
  EXPECT_TRUE(partner.tick());
  EXPECT_TRUE(partner.tick());
  // Nothing answers a partner frame: wait, with a bound, until the device has taken both.
  const double limit = actingHost.monotonic_seconds() + 5;
  while (!logged("partner speed 0") && actingHost.monotonic_seconds() < limit)
    port.wait_for_bytes(0.01);
  partner.close();
  EXPECT_FALSE(port.is_open());
  const std::vector<std::string> expected = {std::string("\x01\x03\x44", 3),
                                             std::string("\x01\x02\x00", 3)};
  EXPECT_EQ(port.writes, expected);
  EXPECT_TRUE(logged("partner volume 68"));
  EXPECT_TRUE(logged("partner speed 0"));
  EXPECT_EQ(stop_emulator(), 0);
}

TEST_F(RemoteTriggerTest, PartnerTestOpensThePortChosenInTheList) {
  start({});
  ports.devices = {"", "", emulator->device(), "", "", "/dev/nonexistent-port-6"};
  actingLink.device.clear();
  actingLink.session.settings.serialPortIndex = 3;
  PartnerTest partner(actingLink);
  EXPECT_TRUE(partner.open());
  partner.close();
  // A device path chosen or typed in the list wins over every number.
  actingLink.session.settings.serialPortIndex = 6;
  actingLink.device = emulator->device();
  EXPECT_TRUE(partner.open());
  partner.close();
  EXPECT_EQ(stop_emulator(), 0);
}

}  // namespace
}  // namespace sonarik::testing
