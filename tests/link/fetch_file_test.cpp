/*
 * Fetches a file from the emulator's card with rs232_fetch_file and checks what it writes to the
 * port, the local file it leaves, and the progress and messages reported to the host.
 */
#include <fstream>

#include "link/file_transfer.h"
#include "tests/link/cable_fixture.h"

namespace sonarik::testing {
namespace {

std::string card_content(size_t size) {
  std::string bytes(size, '\0');
  // The pattern changes from byte to byte, so a block put in the wrong place changes the content.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + 5) & 0xFF);
  return bytes;
}

class FetchFileTest : public CableTest {
 protected:
  void put_on_card(const std::string& name, const std::string& bytes) {
    // card() is joined directly to the name, so it must end with a path separator.
    std::ofstream(emulator->card() + name, std::ios::binary) << bytes;
  }
};

// The PC starts the data with 0x00 and asks for each next 512-byte block with 0x01.
TEST_F(FetchFileTest, BlocksOf512WithStartAndAcknowledgements) {
  start();
  put_on_card("sounds.cfg", card_content(1300));
  open_port();
  port.forget();
  rs232_fetch_file(link, work.file("sounds.cfg"));
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(work.read("sounds.cfg"), card_content(1300));
  // 1300 bytes arrive as 512 + 512 + 276. Write 1 is the 18-byte request holding the name padded
  // with zeros, followed by the start byte 0x00 and three 0x01 acknowledgements.
  ASSERT_EQ(port.writes.size(), 6u);
  EXPECT_EQ(port.writes[1], std::string("\x67\0\0\0\0sounds.cfg\0\0\0", 18));
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(port.writes[i], std::string(1, i == 2 ? '\0' : '\1'));
  // Progress is the percentage received before each block: 0, then 512 / 1300 and 1024 / 1300.
  EXPECT_EQ(host.progress, (std::vector<double>{0.0, 512.0 / 1300 * 100, 1024.0 / 1300 * 100}));
  // Only the log and the fetched file remain, with no temporary file beside them.
  EXPECT_EQ(work.listing(), "emulator.log sounds.cfg");
  EXPECT_EQ(stop_emulator(), 0);
}

TEST_F(FetchFileTest, MissingFileLeavesNoLocalFile) {
  start();
  open_port();
  // An older local copy exists beforehand, and a fetch that fails with state 507 removes it.
  work.write("sounds.cfg", "an older list");
  rs232_fetch_file(link, work.file("sounds.cfg"));
  EXPECT_TRUE(session.ops.transferFailed);
  EXPECT_EQ(session.ops.progressState, 507);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].text.find("State: 507\nError: 0\n"), std::string::npos);
  EXPECT_FALSE(work.exists("sounds.cfg"));
  EXPECT_EQ(stop_emulator(), 0);
}

}  // namespace
}  // namespace sonarik::testing
