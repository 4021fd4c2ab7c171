// Finding a setting by its CV number or by caption words, in both shipped languages.
#include "image/setting_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/shipped_language.h"

namespace sonarik {
namespace {

using testing::shipped_language;

bool finds(const std::vector<SettingMatch>& matches, const std::string& control) {
  return std::any_of(matches.begin(), matches.end(),
                     [&](const SettingMatch& m) { return m.control.text() == control; });
}

TEST(SettingSearch, FindsByNumberAndByCaptionWords) {
  struct Case {
    const char* language;
    const char* query;
    const char* control;  // must be among the matches
    bool onlyThatSetting;
  };
  for (const Case& c : {
           Case{"English", "213", "txt_cv(213)", true},
           Case{"English", "CV 5.0", "chk_cv005(0)", true},
           Case{"English", "cv5 bit 0", "chk_cv005(0)", true},
           Case{"English", "5", "chk_cv005(1)", false},
           Case{"English", "steering SERVO", "chk_cv004(1)", false},
           Case{"Deutsch", "lenkservo invertieren", "chk_cv004(1)", false},
           Case{"Deutsch", "213", "txt_cv(213)", true},
       }) {
    const LanguageTable texts = shipped_language(c.language);
    const std::vector<SettingMatch> matches = find_settings(texts, c.query);
    EXPECT_TRUE(finds(matches, c.control)) << c.language << " " << c.query;
    for (const SettingMatch& m : matches) {
      EXPECT_FALSE(m.path.empty()) << c.query << ": " << m.control.text();
      EXPECT_GE(m.tab, 0) << c.query;
      if (c.onlyThatSetting) {
        EXPECT_EQ(m.control.text(), c.control) << c.language << " " << c.query;
      }
    }
  }
}

TEST(SettingSearch, UnknownWordsAndEmptyQueriesFindNothing) {
  const LanguageTable texts = shipped_language("English");
  for (const char* query : {"", "   ", "zzqx", "99999", "cv 5 bit 99"})
    EXPECT_TRUE(find_settings(texts, query).empty()) << query;
}

}  // namespace
}  // namespace sonarik
