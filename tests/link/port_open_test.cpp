#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "link/link_error.h"
#include "link/protocol.h"
#include "link/reset_throttle.h"
#include "tests/link/cable_fixture.h"

namespace sonarik::testing {
namespace {

using PortOpenTest = CableTest;

TEST_F(PortOpenTest, ModuleIdentifiesItself) {
  start();
  ASSERT_TRUE(rs232_port_open(link));
  EXPECT_TRUE(port.is_open());
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_EQ(session.ops.progressState, 351);
  ASSERT_GE(host.statuses.size(), 2u);
  // A device path follows "on", not "on COM".
  EXPECT_EQ(host.statuses[0], "<238> QTX-1 (V1.40a)<1100>" + emulator->device() + "<240>");
  EXPECT_EQ(host.statuses[1], "");
  EXPECT_EQ(module_firmware_key(link.identification), "140a1");
  rs232_port_close(link);
  EXPECT_FALSE(port.is_open());
  EXPECT_EQ(stop_emulator(), 0);
}

TEST_F(PortOpenTest, FailuresCloseThePortAndSetTheFlag) {
  struct Case {
    std::vector<std::string> options;
    bool existingDevice;
    std::string status;   // empty: none
    std::string message;  // empty: none
  };
  const Case cases[] = {
      {{"--ident", "HELLO"}, true, "<246>\n<247>\n<248>", ""},
      {{}, false, "", "<289>|<264>"},
  };
  for (const Case& c : cases) {
    start(c.options);
    if (!c.existingDevice) link.device = work.file("no-such-port");
    s.settings.serialPortIndex = 7;
    host.statuses.clear();
    host.messages.clear();
    EXPECT_FALSE(rs232_port_open(link));
    EXPECT_FALSE(port.is_open());
    EXPECT_TRUE(session.ops.transferFailed);
    EXPECT_EQ(host.statuses,
              c.status.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.status});
    if (c.message.empty()) {
      EXPECT_TRUE(host.messages.empty());
      EXPECT_EQ(s.settings.serialPortIndex, 7);
    } else {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].title + "|" + host.messages[0].text, c.message);
      EXPECT_EQ(s.settings.serialPortIndex, 0);  // the next open searches
    }
    emulator.reset();
  }
}

// A port the user may not open, given explicitly or met by the search, is reported with its fix.
// The real adapter decides: a child process without root rights opens a device it may not use.
TEST_F(PortOpenTest, RefusedPermissionNamesTheFix) {
  const std::string device = work.file("ttyUSB0");
  work.write("ttyUSB0", "");
  ASSERT_EQ(chmod(device.c_str(), 0), 0);
  for (const bool search : {false, true}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      constexpr uid_t kNobody = 65534;
      if (getuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
      link.device = search ? "" : device;
      ports.devices = {device};
      s.settings.serialPortIndex = 0;
      if (rs232_port_open(link)) _exit(1);
      const bool named =
          host.messages.size() == 1 && host.messages[0].text == "<1700> " + device + "\n\n<1701>";
      _exit(named ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << search;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "search " << search << " (1 opened, 2 other message)";
  }
}

TEST_F(PortOpenTest, AutomaticSearchFindsTheModule) {
  start();
  link.device.clear();
  ports.devices = {work.file("absent"), emulator->device()};
  s.settings.serialPortIndex = 0;
  ASSERT_TRUE(rs232_port_open(link));
  EXPECT_EQ(s.settings.serialPortIndex, 2);
  rs232_port_close(link);

  ports.devices = {work.file("absent")};
  s.settings.serialPortIndex = 0;
  host.messages.clear();
  EXPECT_FALSE(rs232_port_open(link));
  EXPECT_TRUE(session.ops.transferFailed);
  EXPECT_EQ(s.settings.serialPortIndex, 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(stop_emulator(), 0);
}

// A reply that stays short is a time-out, not the bytes that came; bytes already waiting come
// whole even when fewer were asked for.
TEST_F(PortOpenTest, ReceiveWithTimeLimit) {
  start({"--fault", "short-reply:0x06:once"});
  open_port();
  send_bytes(link, command_frame(Command::ReceiveFile));
  EXPECT_EQ(rs232_in(link, kReplyFrameSize, 1), kTimeoutMarker);
  EXPECT_GT(link.lastReceivedCount, 0);
  EXPECT_LT(link.lastReceivedCount, kReplyFrameSize);

  port.discard_input();
  send_bytes(link, command_frame(Command::Identify));
  const double deadline = host.monotonic_seconds() + 2;
  while (port.bytes_waiting() < kIdentificationSize && host.monotonic_seconds() < deadline)
    port.wait_for_bytes(0.1);
  const size_t waiting = port.bytes_waiting();
  ASSERT_GE(waiting, static_cast<size_t>(kIdentificationSize));
  const std::string all = rs232_in(link, 1, 3);
  EXPECT_GE(all.size(), waiting);
  EXPECT_EQ(reply_byte(all, 0), 0x01);
}

TEST_F(PortOpenTest, SpeedChangeNeedsAnOpenPort) {
  try {
    SetBaudRate(port, 600000);
    FAIL() << "no error raised";
  } catch (const LinkError& error) {
    EXPECT_EQ(error.number(), 8018);
    EXPECT_STREQ(error.what(), "Operation valid only when the port is open");
  }
  EXPECT_TRUE(port.speeds.empty());
}

TEST_F(PortOpenTest, ResetThrottleSetup) {
  struct Case {
    std::string fault;
    std::string status;
    std::string message;
  };
  const Case cases[] = {
      {"", "<713>", ""},
      {"no-reply:0x11", "", "<289>|<265>\n\n<266>"},
      {"wrong-reply:0x11", "", "<289>|<265>\n\n<267>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    start(c.fault.empty() ? std::vector<std::string>{}
                          : std::vector<std::string>{"--fault", c.fault});
    host.statuses.clear();
    host.messages.clear();
    reset_throttle_setup(link);
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(port.writes.back(), std::string("\x00\xAA\x11\x00\x00", 5));
    if (c.message.empty()) {
      EXPECT_EQ(host.statuses.back(), c.status);
      EXPECT_TRUE(host.messages.empty());
    } else {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].title + "|" + host.messages[0].text, c.message);
    }
    EXPECT_EQ(stop_emulator(), 0);
    EXPECT_TRUE(logged("throttle-reset"));  // the module took the prefixed command
    emulator.reset();
  }
}

}  // namespace
}  // namespace sonarik::testing
