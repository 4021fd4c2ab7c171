#include "core/text.h"

#include <gtest/gtest.h>

namespace sonarik {
namespace {

TEST(NumberRule, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  };
  for (auto c : std::initializer_list<Case>{{"", 0},
                                            {"abc", 0},
                                            {" 1 2", 12},
                                            {"-5x", -5},
                                            {"142.5", 142.5},
                                            {"1,5", 1},
                                            {"+7", 7},
                                            {".5", 0.5}}) {
    EXPECT_DOUBLE_EQ(number_rule(c.text), c.value) << c.text;
  }
}

TEST(ParseDecimal, AcceptsUnitsAndEitherMark) {
  struct Case {
    const char* text;
    double value;
  };
  for (auto c : std::initializer_list<Case>{
           {"1,500 ms", 1.5}, {"0,1 s", 0.1}, {"", 0}, {"18.0", 18}, {"4,5", 4.5}, {"7", 7}}) {
    EXPECT_DOUBLE_EQ(parse_decimal(c.text), c.value) << c.text;
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(round_half_even(0.5), 0);
  EXPECT_EQ(round_half_even(1.5), 2);
  EXPECT_EQ(round_half_even(2.5), 2);
  EXPECT_EQ(round_half_even(-2.5), -2);
  EXPECT_EQ(round_half_even(2.6), 3);
}

TEST(Bytes, HighAndLowOfSignedValues) {
  EXPECT_EQ(high_byte(0x06BD), 0x06);
  EXPECT_EQ(low_byte(0x06BD), 0xBD);
  EXPECT_EQ(high_byte(-1), 255);
}

}  // namespace
}  // namespace sonarik
