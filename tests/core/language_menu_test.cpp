#include "core/language_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

TEST(LanguageMenu, OffersDeutschAndEnglishFirstAndEachFurtherLanguageFileOnce) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> further;
  };
  const Case cases[] = {
      {{}, {}},
      {{"Deutsch.lang", "English.lang"}, {}},
      {{"English.lang", "Francais.lang", "notes.txt", ".lang"}, {"Francais"}},
      {{"Dansk.lang", "Francais.lang"}, {"Dansk", "Francais"}},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    for (const std::string& file : c.files) folder.write(file, "1=x\r\n");
    std::vector<std::string> names = language_menu_names(folder.path());
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Deutsch");
    EXPECT_EQ(names[1], "English");
    // Further entries come in the order the folder lists them; compare them as a set.
    std::vector<std::string> further(names.begin() + 2, names.end());
    std::sort(further.begin(), further.end());
    EXPECT_EQ(further, c.further);
  }
}

}  // namespace
}  // namespace sonarik
