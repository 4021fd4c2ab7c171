#include "tests/support/used_texts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string_view>

namespace sonarik::testing {
namespace {

std::string_view trimmed(std::string_view text) {
  const char* blanks = " \t\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::vector<int> parse_used_texts(const std::string& bytes) {
  std::vector<int> numbers;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    int number = -1;
    auto [last, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    EXPECT_TRUE(error == std::errc() && last == line.data() + line.size())
        << "not a number: " << line;
    numbers.push_back(number);
  }
  return numbers;
}

}  // namespace sonarik::testing
