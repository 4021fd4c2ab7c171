#include "core/language_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

TEST(LanguageTable, StartsEmptyAndAnswersEmptyOutsideItsRange) {
  LanguageTable table;
  EXPECT_EQ(table.text(0), "");
  EXPECT_EQ(table.text(780), "");
  EXPECT_EQ(table.text(-1), "");
  EXPECT_EQ(table.text(781), "");
  table.set(781, "no room");
  table.set(-1, "no room");
  table.set(780, "last");
  EXPECT_EQ(table.text(780), "last");
}

TEST(LanguageTable, NumberedTableNamesEachText) {
  LanguageTable table = LanguageTable::numbered();
  EXPECT_EQ(table.text(0), "<0>");
  EXPECT_EQ(table.text(575), "<575>");
  EXPECT_EQ(table.text(780), "<780>");
}

TEST(LanguageTable, LinesAreReadByTheNumberBeforeTheFirstEquals) {
  struct Case {
    const char* line;
    int number;
    const char* text;
  };
  for (auto c : std::initializer_list<Case>{
           {"  45 =text", 45, "text"},
           {"Hello=word before the equals", 0, "word before the equals"},
           {"=starts with equals", 0, "starts with equals"},
           {"12=a\tb", 12, "ab"},
           {"13=\t  blanks kept  \t", 13, "  blanks kept  "},
           {"14=a=b==c", 14, "a=b==c"},
           {"15x9=stops at the x", 15, "stops at the x"},
           {"1 6=blanks inside the number are skipped", 16, "blanks inside the number are skipped"},
           {"+17=sign", 17, "sign"},
           {"18=", 18, ""},
           {"780=last", 780, "last"},
       }) {
    LanguageTable table = LanguageTable::numbered();
    table.merge(std::string(c.line) + "\r\n");
    EXPECT_EQ(table.text(c.number), c.text) << c.line;
  }
}

TEST(LanguageTable, LinesWithoutEqualsAndNumbersOutsideTheTableAreSkipped) {
  LanguageTable table = LanguageTable::numbered();
  table.merge(
      "just a comment\r\n\r\n781=too far\r\n999=gap\r\n3000=beyond\r\n-1=below\r\n"
      "99999999999999999999=huge\r\n");
  LanguageTable untouched = LanguageTable::numbered();
  for (int n = 0; n <= LanguageTable::kOwnLast; ++n) EXPECT_EQ(table.text(n), untouched.text(n));
}

TEST(LanguageTable, OwnTextsHaveTheirOwnRange) {
  LanguageTable table;
  table.merge("1000=first own\r\n2999=last own\r\n");
  EXPECT_EQ(table.text(1000), "first own");
  EXPECT_EQ(table.text(2999), "last own");
  EXPECT_EQ(table.text(220), "");
}

TEST(LanguageTable, LaterLineWinsAndOthersStay) {
  LanguageTable table;
  table.set(7, "before");
  table.merge("5=first\r\n5=second\r\n");
  EXPECT_EQ(table.text(5), "second");
  EXPECT_EQ(table.text(7), "before");
}

TEST(LanguageTable, AcceptsEveryLineEnd) {
  LanguageTable table;
  table.merge("1=crlf\r\n2=lf\n3=cr\r4=no end");
  EXPECT_EQ(table.text(1), "crlf");
  EXPECT_EQ(table.text(2), "lf");
  EXPECT_EQ(table.text(3), "cr");
  EXPECT_EQ(table.text(4), "no end");
}

TEST(LanguageTable, TextsAreConvertedFromWindows1252) {
  LanguageTable table;
  table.merge("1=Gar\xE7on \x80 \x84Zitat\x93\r\n");
  EXPECT_EQ(table.text(1), "Gar\xC3\xA7on \xE2\x82\xAC \xE2\x80\x9EZitat\xE2\x80\x9C");
}

TEST(LanguageTable, AnyBytesLoadWithoutHarm) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  LanguageTable table;
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    int length = round * 37 % 2000;
    for (int i = 0; i < length; ++i) {
      int b = byte(random);
      // Make numbers, equals signs and line ends frequent so many lines reach the table.
      bytes.push_back(static_cast<char>(b < 40 ? '=' : b < 60 ? '\n' : b < 150 ? '0' + b % 10 : b));
    }
    table.merge(bytes);
  }
  table.merge(std::string(1, '\0') + "=nul\r\n" + std::string("5=a\0b", 5));
  EXPECT_EQ(table.text(5), std::string("a\0b", 3));
}

class LoadLanguage : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(LoadLanguage, ReadsTheChosenLanguage) {
  folder.write("Deutsch.lang", "0=Datei\r\n1=SD-Karte\r\n");
  folder.write("English.lang", "0=File\r\n");
  LanguageTable table;
  EXPECT_EQ(load_language(table, folder.path(), "Deutsch"), "Deutsch");
  EXPECT_EQ(table.text(0), "Datei");
  EXPECT_EQ(table.text(1), "SD-Karte");
}

TEST_F(LoadLanguage, MissingLanguageFallsBackToEnglish) {
  folder.write("English.lang", "0=File\r\n");
  for (const char* language : {"Klingon", "", "../English", "English/x"}) {
    LanguageTable table;
    EXPECT_EQ(load_language(table, folder.path(), language), "English") << language;
    EXPECT_EQ(table.text(0), "File") << language;
  }
}

TEST_F(LoadLanguage, WithoutEnglishTheTableStaysAsItIs) {
  LanguageTable table = LanguageTable::numbered();
  EXPECT_EQ(load_language(table, folder.path(), "Klingon"), "English");
  EXPECT_EQ(table.text(0), "<0>");
  EXPECT_EQ(table.text(780), "<780>");
}

TEST_F(LoadLanguage, AFolderNamedLikeALanguageIsNoLanguageFile) {
  std::filesystem::create_directory(folder.file("Dansk.lang"));
  folder.write("English.lang", "0=File\r\n");
  LanguageTable table;
  EXPECT_EQ(load_language(table, folder.path(), "Dansk"), "English");
  EXPECT_EQ(table.text(0), "File");
}

TEST_F(LoadLanguage, ASecondLanguageKeepsTextsItLacks) {
  folder.write("Deutsch.lang", "299=Deutsch 299\r\n300=Deutsch 300\r\n");
  folder.write("Dansk.lang", "299=Dansk 299\r\n");
  LanguageTable table;
  load_language(table, folder.path(), "Deutsch");
  load_language(table, folder.path(), "Dansk");
  EXPECT_EQ(table.text(299), "Dansk 299");
  EXPECT_EQ(table.text(300), "Deutsch 300");
}

}  // namespace
}  // namespace sonarik
