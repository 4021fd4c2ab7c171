// The language files shipped in lang/: every text the program uses is there in every language,
// the texts that the code edits keep their placeholders, and the bytes are what the loader reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/cv_catalogue.h"
#include "core/file_io.h"
#include "core/language_table.h"
#include "tests/support/used_texts.h"

namespace sonarik {
namespace {

const char* const kLanguages[] = {"Deutsch", "English"};

std::string read_source_file(const std::string& relativePath) {
  std::string bytes;
  EXPECT_TRUE(read_file_bytes(std::string(SONARIK_SOURCE_DIR) + "/" + relativePath, bytes))
      << relativePath;
  return bytes;
}

std::string language_file(const std::string& language) {
  return read_source_file("lang/" + language + ".lang");
}

LanguageTable language_table(const std::string& language) {
  LanguageTable table;
  table.merge(language_file(language));
  return table;
}

// The texts lang/used_texts lists, and the captions the catalogue's rows name.
std::vector<int> used_texts() {
  std::vector<int> numbers = testing::parse_used_texts(read_source_file("lang/used_texts"));
  for (const CvEntry& e : cv_catalogue())
    if (e.caption >= 0 && std::find(numbers.begin(), numbers.end(), e.caption) == numbers.end())
      numbers.push_back(e.caption);
  return numbers;
}

size_t occurrences(const std::string& text, std::string_view piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST(LanguageFiles, UsedTextListNamesEachNumberOfTheTableOnce) {
  std::vector<int> numbers = used_texts();
  EXPECT_FALSE(numbers.empty());
  std::set<int> seen;
  for (int n : numbers) {
    EXPECT_TRUE(LanguageTable::holds(n)) << n;
    EXPECT_TRUE(seen.insert(n).second) << "listed twice: " << n;
  }
}

TEST(LanguageFiles, EveryLanguageHasEveryUsedText) {
  const std::vector<int> numbers = used_texts();
  for (const char* language : kLanguages) {
    LanguageTable table = language_table(language);
    for (int n : numbers) EXPECT_FALSE(table.text(n).empty()) << language << " text " << n;
  }
}

// The code removes or replaces these pieces, so each must be there exactly once.
TEST(LanguageFiles, PlaceholdersAreKept) {
  struct Placeholder {
    int text;
    std::string_view piece;
  };
  const Placeholder placeholders[] = {{575, " Q-USB-7"}, {635, "1 "}, {130, "1"}, {131, "2"},
                                      {735, "x"},        {751, "x"},  {740, "%i"}};
  for (const char* language : kLanguages) {
    LanguageTable table = language_table(language);
    for (const Placeholder& p : placeholders)
      EXPECT_EQ(occurrences(table.text(p.text), p.piece), 1u)
          << language << " text " << p.text << " \"" << table.text(p.text) << "\" needs \""
          << p.piece << "\" once";
  }
}

TEST(LanguageFiles, AreWindows1252WithCrLfLineEnds) {
  for (const char* language : kLanguages) {
    const std::string bytes = language_file(language);
    ASSERT_FALSE(bytes.empty()) << language;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      // Windows-1252 leaves these five codes unassigned.
      EXPECT_TRUE(byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D)
          << language << ": byte " << int(byte) << " at " << i;
      EXPECT_NE(byte, 0) << language << ": NUL at " << i;
      if (byte == '\r') {
        EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << language << ": CR at " << i;
      }
      if (byte == '\n') {
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << language << ": LF at " << i;
      }
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << language;
  }
}

TEST(LanguageFiles, EntriesAreNumberedInRisingOrder) {
  for (const char* language : kLanguages) {
    const std::string bytes = language_file(language);
    std::string_view rest = bytes;
    int previous = -1;
    while (!rest.empty()) {
      size_t end = rest.find("\r\n");
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
      size_t equals = line.find('=');
      if (equals == std::string_view::npos) continue;
      int number = -1;
      auto [last, error] = std::from_chars(line.data(), line.data() + equals, number);
      ASSERT_TRUE(error == std::errc() && last == line.data() + equals) << language << ": " << line;
      EXPECT_TRUE(LanguageTable::holds(number)) << language << ": " << line;
      EXPECT_GT(number, previous) << language << ": " << line;
      previous = number;
    }
  }
}

}  // namespace
}  // namespace sonarik
