// What `explain` and the module comparison name an image byte by: the language's text, from the
// setting's own row where the image copies the setting, from the image's map elsewhere.
#include "image/config_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cv_catalogue.h"
#include "tests/support/shipped_language.h"

namespace sonarik {
namespace {

using testing::shipped_language;

bool in_map(int cv) {
  for (const LayoutEntry& e : config_layout())
    if (cv >= e.first && cv <= e.last) return true;
  return false;
}

// Two-byte items say which byte, the random sounds' pairs which time, a row counts its items.
TEST(ConfigLayout, NamesEachByteInTheChosenLanguage) {
  const LanguageTable english = shipped_language("English"), german = shipped_language("Deutsch");
  struct Case {
    const LanguageTable& texts;
    int cv;
    const char* meaning;
  };
  const Case cases[] = {
      {english, 108, "random sound 1 minimum time"},
      {english, 123, "random sound 8 maximum time"},
      {english, 300, "servo 1 position word 0 (high byte)"},
      {english, 2379, "sound slot 1 flags (low byte)"},
      {english, 4, "option bits, CV 4"},
      {english, 621, "output 14 type"},
      {english, 1105, "infrared servo 4 direct control channel"},
      {english, 1200, "unused"},
      {german, 621, "Ausgang 14 Typ"},
      {german, 1200, "unbenutzt"},
  };
  for (const Case& c : cases) EXPECT_EQ(cv_meaning(c.texts, c.cv), c.meaning) << c.cv;
}

// A setting the image takes from its row is named by exactly one text, its row's or the map's,
// and every such text is there in every language: a new setting that forgets its name fails.
TEST(ConfigLayout, EverySettingInTheImageIsNamedOnceInEveryLanguage) {
  const LanguageTable languages[] = {shipped_language("English"), shipped_language("Deutsch")};
  for (const CvEntry& row : cv_catalogue()) {
    if (row.explainText >= 0) {
      EXPECT_FALSE(in_map(row.cv)) << "CV" << row.cv << " is named by its row and by the map";
    } else if (row.imageByte != CvImageByte::Computed) {
      EXPECT_TRUE(in_map(row.cv)) << "CV" << row.cv << " reaches the image without a name";
    }
  }
  for (const LanguageTable& texts : languages) {
    for (const CvEntry& row : cv_catalogue()) {
      if (row.explainText >= 0) {
        EXPECT_FALSE(texts.text(row.explainText).empty()) << row.cv;
      }
    }
    for (const LayoutEntry& e : config_layout()) {
      EXPECT_FALSE(texts.text(e.meaning).empty()) << e.first;
      EXPECT_FALSE(texts.text(e.firstByte).empty() || texts.text(e.secondByte).empty()) << e.first;
    }
    EXPECT_FALSE(texts.text(kUnusedByte).empty());
  }
}

}  // namespace
}  // namespace sonarik
