#include "sdcard/transfer_estimate.h"

#include <gtest/gtest.h>

namespace sonarik::testing {
namespace {

TEST(TransferEstimateTest, MinutesBySpeedAndTheirText) {
  struct Case {
    int64_t samples;
    int32_t baud;
    const char* text;
  };
  // 25000 bytes a second over 60 with the overhead factor 1.7, scaled by the cable speed.
  const Case cases[] = {{750'000, 115200, "2:24"},
                        {750'000, 1500000, "0:20"},
                        {750'000, 57600, "1:42"},
                        {0, 600000, "0:00"},
                        {20'000'000, 1500000, "9:04"}};
  for (const Case& c : cases)
    EXPECT_EQ(minutes_seconds_text(sound_transfer_minutes(c.samples, c.baud)), c.text)
        << c.samples << " at " << c.baud;
}

}  // namespace
}  // namespace sonarik::testing
