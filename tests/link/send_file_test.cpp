#include <algorithm>

#include "link/file_transfer.h"
#include "link/link_error.h"
#include "tests/link/cable_fixture.h"

namespace sonarik::testing {
namespace {

std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

ptrdiff_t position(const std::vector<std::string>& events, const std::string& event) {
  return std::find(events.begin(), events.end(), event) - events.begin();
}

using SendFileTest = CableTest;

// Frames and headers always go at 115200; only sound and backup files switch for their data,
// right after the header was accepted and back after the last block.
TEST_F(SendFileTest, DataPhaseSpeedFollowsTheFileKind) {
  struct Case {
    std::string name;
    int32_t baudRate;
    std::vector<int32_t> speeds;
  };
  const Case cases[] = {
      {"config.cfg", 1500000, {115200}},
      {"engine.raw", 600000, {600000, 115200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    open_port();
    s.settings.baudRate = c.baudRate;
    work.write(c.name, pattern(5000));
    port.forget();
    rs232_send_file(link, work.file(c.name));
    EXPECT_FALSE(session.ops.transferFailed);
    EXPECT_EQ(port.speeds, c.speeds);
    if (c.speeds.size() == 2) {
      EXPECT_LT(position(port.events, "write 18"), position(port.events, "speed 600000"));
      EXPECT_LT(position(port.events, "speed 600000"), position(port.events, "write 2048"));
      EXPECT_EQ(position(port.events, "write 904") + 1, position(port.events, "speed 115200"));
    }
    EXPECT_EQ(port.writes.at(1).substr(0, 1),
              std::string(1, static_cast<char>(c.baudRate == 600000 ? 19 : 103)));
    port.close();
    // The emulator checks the speed of every exchange against the announced code.
    EXPECT_EQ(stop_emulator(), 0);
    EXPECT_EQ(card_file(c.name), pattern(5000));
    emulator.reset();
  }
}

TEST_F(SendFileTest, BlocksOf2048WithProgressPerBlock) {
  start();
  open_port();
  work.write("seq.cfg", pattern(5000));
  port.forget();
  rs232_send_file(link, work.file("seq.cfg"));
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_EQ(host.progress, (std::vector<double>{0, 40.96, 81.92, 100}));
  std::vector<size_t> blocks;
  for (size_t i = 2; i < port.writes.size(); ++i) blocks.push_back(port.writes[i].size());
  EXPECT_EQ(blocks, (std::vector<size_t>{2048, 2048, 904}));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(stop_emulator(), 0);
}

TEST_F(SendFileTest, LengthIsAnnouncedBigEndian) {
  start({"--no-wire-time"});
  open_port();
  work.write("big.cfg", pattern(70000));
  port.forget();
  rs232_send_file(link, work.file("big.cfg"));
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_EQ(port.writes.at(1).substr(0, 5), std::string("\x67\x00\x01\x11\x70", 5));
  EXPECT_EQ(port.writes.at(1).substr(5), std::string("big.cfg") + std::string(6, '\0'));
  EXPECT_EQ(stop_emulator(), 0);
  EXPECT_EQ(card_file("big.cfg"), pattern(70000));
}

TEST_F(SendFileTest, FilesTheHeaderCannotDescribeRaiseBeforeAnyTraffic) {
  start();
  open_port();
  work.write("empty.cfg", "");
  work.write("much-too-long-name.cfg", "x");
  for (const std::string name : {"empty.cfg", "much-too-long-name.cfg", "missing.cfg"}) {
    port.forget();
    EXPECT_THROW(rs232_send_file(link, work.file(name)), LinkError) << name;
    EXPECT_TRUE(port.writes.empty()) << name;
  }
  // The module was never asked for anything, so the next file goes through at once.
  work.write("ok.cfg", "ok");
  rs232_send_file(link, work.file("ok.cfg"));
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_EQ(stop_emulator(), 0);
}

}  // namespace
}  // namespace sonarik::testing
