#include "core/text.h"

#include <gtest/gtest.h>

#include <tuple>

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

TEST(Text, ZeroPaddedNumbersAndSettingKeys) {
  for (const auto& [value, width, text] : {std::tuple{5, 3, "005"},
                                           {-5, 3, "-005"},
                                           {1234, 3, "1234"},
                                           {0, 2, "00"},
                                           {7, 0, "7"},
                                           {-2147483647 - 1, 3, "-2147483648"}})
    EXPECT_EQ(zero_pad(value, width), text) << value;
  EXPECT_EQ(cv_key(5), "CV005");
  EXPECT_EQ(cv_key(1110), "CV1110");
}

}  // namespace
}  // namespace sonarik
