// Every way a module can fail a transfer ends in its state, one message and TransferFailed, leaves
// no partial file, and the next transfer goes through.
#include <fstream>

#include "link/file_transfer.h"
#include "tests/link/cable_fixture.h"

namespace sonarik::testing {
namespace {

enum class Direction { Send, Fetch };

struct FaultCase {
  std::string fault;
  Direction direction;
  std::string file;
  int32_t baudRate;
  int state;
  std::string dataLine;  // empty: not checked
  bool speedAdvice;
};

std::string bytes_of(size_t size) {
  return std::string(size, 'q');
}

class TransferFaultTest : public CableTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void transfer(const FaultCase& c) {
    if (c.direction == Direction::Send)
      rs232_send_file(link, work.file(c.file));
    else
      rs232_fetch_file(link, fetched.file(c.file));
  }
  TempFolder fetched;
};

TEST_P(TransferFaultTest, ReportsItsStateAndTheNextTransferSucceeds) {
  const FaultCase& c = GetParam();
  start({"--fault", c.fault + ":once"});
  std::ofstream(emulator->card() + c.file, std::ios::binary) << bytes_of(5000);
  work.write(c.file, bytes_of(5000));
  s.settings.baudRate = c.baudRate;
  open_port();

  transfer(c);
  EXPECT_TRUE(session.ops.transferFailed);
  EXPECT_EQ(session.ops.progressState, c.state);
  ASSERT_EQ(host.messages.size(), 1u);
  const RecordedMessage& m = host.messages[0];
  EXPECT_EQ(m.icon, MessageIcon::Critical);
  const std::string head =
      "<574>\n\n<0>: " + c.file + "\n\nState: " + std::to_string(c.state) + "\nError: 0\n\nData: ";
  EXPECT_EQ(m.text.substr(0, head.size()), head) << m.text;
  if (!c.dataLine.empty()) {
    EXPECT_NE(m.text.find("\n" + c.dataLine + "\n"), std::string::npos) << m.text;
  }
  for (const char* line : {"\nT1: ", "\nT2: ", "\nT3: "})
    EXPECT_NE(m.text.find(line), std::string::npos) << line;
  const std::string advice = "\n\n<670>\n<671>\n";
  EXPECT_EQ(m.text.size() > advice.size() &&
                m.text.compare(m.text.size() - advice.size(), advice.size(), advice) == 0,
            c.speedAdvice)
      << m.text;
  EXPECT_EQ(port.speeds.back(), 115200);
  EXPECT_EQ(fetched.listing(), "");

  host.messages.clear();
  transfer(c);
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_TRUE(host.messages.empty());
  if (c.direction == Direction::Fetch) {
    EXPECT_EQ(fetched.read(c.file), bytes_of(5000));
  }
  port.close();
  EXPECT_EQ(stop_emulator(), 0);
  if (c.direction == Direction::Send) {
    EXPECT_EQ(card_file(c.file), bytes_of(5000));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TransferFaultTest,
    ::testing::Values(
        FaultCase{"no-reply:0x06", Direction::Send, "a.cfg", 115200, 403,
                  "Data: 5000 / 5000 (0 / 0)", false},
        FaultCase{"wrong-reply:0x06", Direction::Send, "a.cfg", 115200, 404, "", false},
        FaultCase{"no-header-reply:0x06", Direction::Send, "a.cfg", 115200, 406, "", false},
        FaultCase{"refuse-header", Direction::Send, "a.cfg", 115200, 407, "", false},
        FaultCase{"lose-ack:2", Direction::Send, "a.cfg", 115200, 409,
                  "Data: 5000 / 904 (2048 / 0)", false},
        FaultCase{"lose-ack:2", Direction::Send, "a.raw", 600000, 409,
                  "Data: 5000 / 904 (2048 / 0)", true},
        FaultCase{"no-reply:0x07", Direction::Fetch, "b.cfg", 115200, 503, "Data: 0 / 0 (0 / 0)",
                  false},
        FaultCase{"wrong-reply:0x07", Direction::Fetch, "b.cfg", 115200, 504, "", false},
        FaultCase{"no-header-reply:0x07", Direction::Fetch, "b.cfg", 115200, 506, "", false},
        FaultCase{"lose-block:2", Direction::Fetch, "b.cfg", 115200, 509,
                  "Data: 5000 / 4488 (512 / 0)", false}),
    [](const auto& info) {
      return "State" + std::to_string(info.param.state) + (info.param.speedAdvice ? "Fast" : "");
    });

}  // namespace
}  // namespace sonarik::testing
