#include "image/duration_code.h"

#include <gtest/gtest.h>

#include <optional>

namespace sonarik {
namespace {

struct EncodeCase {
  DurationTable table;
  double seconds;
  std::optional<int> code;
};

TEST(DurationCode, EncodesByTheRulesOfItsTable) {
  constexpr auto O = DurationTable::Output;
  constexpr auto F = DurationTable::Function;
  const EncodeCase cases[] = {
      {O, 0.05, 5},  {O, 0.10, 10},  {O, 1.00, 19}, {O, 9.90, 108}, {O, 24.60, 255}, {O, 24.70, {}},
      {O, 0.01, 1},  {O, 0.09, 9},   {O, 0, 0},     {O, -0.01, {}}, {F, 0.05, 5},    {F, 0.10, 10},
      {F, 1.00, 19}, {F, 9.90, 108}, {F, 10, 109},  {F, 99, 198},   {F, 100, 199},   {F, 600, 249},
      {F, 660, 255}, {F, 670, {}},   {F, 0.09, 9},  {F, 11, 110},   {F, 110, 200},   {F, -1, {}},
  };
  for (const EncodeCase& c : cases) {
    const std::optional<uint8_t> code = encode_duration(c.table, c.seconds);
    const std::optional<int> got = code ? std::optional<int>(*code) : std::nullopt;
    EXPECT_EQ(got, c.code) << c.seconds;
  }
}

TEST(DurationCode, DecodesBothTables) {
  struct Case {
    DurationTable table;
    int code;
    double seconds;
  };
  const Case cases[] = {
      {DurationTable::Output, 1, 0.01},    {DurationTable::Output, 9, 0.09},
      {DurationTable::Output, 10, 0.1},    {DurationTable::Output, 19, 1.0},
      {DurationTable::Output, 255, 24.6},  {DurationTable::Output, 0, 0},
      {DurationTable::Function, 108, 9.9}, {DurationTable::Function, 109, 10},
      {DurationTable::Function, 198, 99},  {DurationTable::Function, 199, 100},
      {DurationTable::Function, 249, 600}, {DurationTable::Function, 255, 660},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(decode_duration(c.table, c.code), c.seconds) << c.code;
}

TEST(DurationCode, EveryCodeSurvivesItsCellText) {
  // The editors flush what they show: a code shown as text and read back must stay the code.
  for (DurationTable table : {DurationTable::Output, DurationTable::Function}) {
    for (int code = 0; code <= 255; ++code) {
      for (char mark : {',', '.'}) {
        const std::optional<uint8_t> back =
            encode_duration_text(table, duration_code_text(table, code, mark));
        ASSERT_TRUE(back.has_value()) << code;
        EXPECT_EQ(*back, code) << code << " mark " << mark;
      }
    }
  }
}

TEST(DurationCode, CellTextHasTwoDecimalsAndUnit) {
  EXPECT_EQ(duration_text(0.5, '.'), "0.50 s");
  EXPECT_EQ(duration_code_text(DurationTable::Output, 14, ','), "0,50 s");
  EXPECT_EQ(duration_code_text(DurationTable::Function, 249, ','), "600,00 s");
  EXPECT_EQ(duration_code_text(DurationTable::Output, 1, ','), "0,01 s");
}

TEST(DurationCode, ListPositionIsTheCodeMinusOne) {
  EXPECT_EQ(duration_list_position(DurationTable::Function, 10), 108);
  EXPECT_EQ(duration_list_position(DurationTable::Function, 100), 198);
  EXPECT_EQ(duration_list_position(DurationTable::Function, 600), 248);
  EXPECT_EQ(duration_list_position(DurationTable::Function, 610), -1);  // code 250: no entry
  EXPECT_EQ(duration_list_position(DurationTable::Output, 0.01), 0);
  EXPECT_EQ(duration_list_position(DurationTable::Output, 24.6), 254);
  EXPECT_EQ(duration_list_position(DurationTable::Output, 0.5), 13);
  EXPECT_EQ(duration_list_position(DurationTable::Output, 0), -1);
  EXPECT_EQ(duration_list_size(DurationTable::Output), 255);
  EXPECT_EQ(duration_list_size(DurationTable::Function), 249);
}

}  // namespace
}  // namespace sonarik
