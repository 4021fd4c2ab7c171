#include "core/card_size.h"

#include <gtest/gtest.h>

namespace sonarik {
namespace {

TEST(CardSize, FrameCaptionAndDriveMenuNameTheSizeAsCardsAreSold) {
  struct Case {
    double bytes;
    int frameGb;
    const char* menuText;
  };
  const Case cases[] = {
      {1'000'000'000, 1, "1.0"},    {2'000'000'000, 2, "2.0"},       {3'900'000'000, 4, "4.0"},
      {7'600'000'000, 8, "8.0"},    {10'000'000'000, 10, "10.0"},    {15'523'000'000, 16, "16.0"},
      {18'000'000'000, 18, "19.0"}, {31'900'000'000, 32, "33.0"},    {35'000'000'000, 64, "36.0"},
      {62'000'000'000, 64, "64.0"}, {100'000'000'000, 100, "103.0"}, {0, 0, "0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(card_size_gb(c.bytes), c.frameGb) << c.bytes;
    EXPECT_EQ(drive_menu_size_text(c.bytes), c.menuText) << c.bytes;
  }
}

}  // namespace
}  // namespace sonarik
