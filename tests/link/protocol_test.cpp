#include "link/protocol.h"

#include <gtest/gtest.h>

#include "link/baud_code.h"

namespace sonarik {
namespace {

TEST(BaudCodeTest, TableAndUnlistedSpeeds) {
  const std::pair<int32_t, int> cases[] = {
      {1500000, 7}, {1200000, 9},  {900000, 12}, {600000, 19}, {460800, 25},
      {343000, 34}, {300000, 39},  {230400, 51}, {201600, 59}, {161200, 73},
      {134400, 88}, {115200, 103}, {161280, 0},  {9600, 0},
  };
  for (const auto& [baud, code] : cases) EXPECT_EQ(BaudCode(baud), code) << baud;
}

TEST(FileHeaderTest, CodeLengthNameAndFill) {
  struct Case {
    uint8_t code;
    uint32_t length;
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {103, 2705, "config.cfg",
       std::string("\x67\x00\x00\x0A\x91"
                   "config.cfg",
                   15) +
           std::string(3, '\0')},
      {19, 70000, "a.raw",
       std::string("\x13\x00\x01\x11\x70"
                   "a.raw",
                   10) +
           std::string(8, '\0')},
      {103, 0, "firmware.tmp",
       std::string("\x67\x00\x00\x00\x00"
                   "firmware.tmp",
                   17) +
           std::string(1, '\0')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(file_header(c.code, c.length, c.name), c.expected) << c.name;
  EXPECT_FALSE(file_header(103, 1, "thirteen.char"));
}

TEST(IdentificationTest, VersionAndKeyPositions) {
  const std::string reply = std::string("\x01") + "QTX-1 V1.40a2";
  EXPECT_EQ(module_version_text(reply), "V1.40a");
  EXPECT_EQ(module_firmware_key(reply), "140a2");
  EXPECT_EQ(module_firmware_key(reply.substr(0, 13)), "");  // too short to hold a key
  EXPECT_EQ(module_version_text("\x01QTX"), "");
}

TEST(ReplyTest, FetchLengthAndBoundedBytes) {
  EXPECT_EQ(announced_length(std::string("\x01\x00\x00\x05\x14", 5)), 1300u);
  EXPECT_EQ(reply_byte("ab", 2), -1);
  EXPECT_FALSE(reply_is("", Command::ReceiveFile));
  EXPECT_TRUE(reply_is("\x06rest", Command::ReceiveFile));
}

}  // namespace
}  // namespace sonarik
