/*
 * Runs rs232_firmware_update against the emulator with a generated image and checks what reaches
 * the port, the questions and failures shown to the host, the final progress state and whether the
 * emulator logs an install. The image key is compared with the module's, and equal keys end the
 * update after identification. Otherwise the host is asked first, and only a read-back copy
 * identical to the image is installed. A missing image or a failed identification stops before any
 * file traffic.
 */
#include "link/firmware_update.h"

#include <algorithm>

#include "tests/link/cable_fixture.h"

namespace sonarik::testing {
namespace {

// A stand-in for the maker's image: opaque bytes with the key at bytes 4 to 8.
FirmwareImage image_with_key(const std::string& key, size_t size = 3000) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
  // The five characters at bytes 4 to 8 are replaced; a key of another length would change the
  // image size.
  bytes.replace(4, 5, key);
  return {bytes, "generated"};
}

class FirmwareUpdateTest : public CableTest {
 protected:
  // Each run starts a new emulator with its options and ends by checking that it exits with 0, so
  // one test can run twice.
  void run(std::optional<FirmwareImage> image, std::vector<std::string> options = {}) {
    start(std::move(options));
    open_port();
    rs232_firmware_update(link, image);
    port.close();
    EXPECT_EQ(stop_emulator(), 0);
  }
  // Any 0x06 or 0x07 frame in the log counts as file traffic.
  bool file_traffic() const {
    const auto lines = log_lines();
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return l == "frame 0x06" || l == "frame 0x07"; });
  }
  bool installed() const {
    const auto lines = log_lines();
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return l.rfind("firmware-installed", 0) == 0; });
  }
};

TEST_F(FirmwareUpdateTest, EqualKeysNeedOnlyTheIdentification) {
  // The key matches the emulator's, so only the identification frame is written.
  run(image_with_key("140a1"));
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(port.writes, (std::vector<std::string>{std::string("\xAA\x01\x00\x00", 4)}));
}

TEST_F(FirmwareUpdateTest, CancelAtTheQuestionSendsNothing) {
  host.answers = {Answer::Cancel};
  run(image_with_key("150b2"));
  EXPECT_FALSE(session.ops.transferFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  // The question names the module's version and offers OK and Cancel.
  EXPECT_EQ(host.messages[0].text, "<452> (V1.40a)\n\n<580>\n\n<455>\n\n<456>");
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_FALSE(file_traffic());
}

TEST_F(FirmwareUpdateTest, CorruptedReadBackIsNotInstalled) {
  // The read-back fault hits the temporary firmware copy; the update ends in state 609 with a
  // failure message and no install.
  run(image_with_key("150b2"), {"--fault", "corrupt-readback:firmware.tmp"});
  EXPECT_TRUE(session.ops.transferFailed);
  EXPECT_EQ(session.ops.progressState, 609);
  // The question, then the failure: a copy that differs is never passed over in silence.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].text.find("609"), std::string::npos) << host.messages[1].text;
  EXPECT_NE(host.messages[1].text.find("<1102>"), std::string::npos) << host.messages[1].text;
  EXPECT_TRUE(file_traffic());
  EXPECT_FALSE(installed());
}

TEST_F(FirmwareUpdateTest, IdenticalCopyIsInstalled) {
  run(image_with_key("150b2"));
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_EQ(session.ops.progressState, 610);
  // After an identical copy, the last write is this frame and the emulator logs the install.
  EXPECT_EQ(port.writes.back(), std::string("\xAA\x08\x00\x00", 4));
  EXPECT_TRUE(installed());
  EXPECT_EQ(host.statuses.back(), "<584>");
}

TEST_F(FirmwareUpdateTest, FailedIdentificationAndMissingImage) {
  // Without a reply to the identification frame 0x01, the update stops in state 603.
  run(image_with_key("150b2"), {"--fault", "no-reply:0x01"});
  EXPECT_TRUE(session.ops.transferFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "<574>\n\nState: 603\nError: 0\n");

  // Clearing the messages makes the second run's count start at zero; a missing image gives a
  // message naming firmware.bin but is not a transfer failure.
  host.messages.clear();
  run(std::nullopt);
  EXPECT_FALSE(session.ops.transferFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].text.find("firmware.bin"), std::string::npos);
  EXPECT_FALSE(file_traffic());
}

}  // namespace
}  // namespace sonarik::testing
