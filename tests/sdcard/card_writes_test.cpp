// The write counter in defrag.cfg and the format it proposes every 100 writes.
#include "sdcard/card_writes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/temp_folder.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

TEST(CardWrites, CountsAndProposesAFormatAtOneHundred) {
  struct Case {
    std::optional<std::string> before;
    std::optional<Answer> answer;  // none: no question expected
    bool formatter;
    std::string after;
    CardCount result;
  };
  for (const Case& c : {Case{std::nullopt, std::nullopt, true, "1\r\n", CardCount::Counted},
                        Case{"junk", std::nullopt, true, "1\r\n", CardCount::Counted},
                        Case{"5\r\n", std::nullopt, true, "6\r\n", CardCount::Counted},
                        Case{"99\r\n", std::nullopt, true, "100\r\n", CardCount::Counted},
                        Case{"100\r\n", Answer::Yes, true, "", CardCount::Formatted},
                        Case{"100\r\n", Answer::No, true, "51\r\n", CardCount::Counted},
                        // A plain folder is asked too; "Yes" cannot format it and is told so.
                        Case{"100\r\n", Answer::No, false, "51\r\n", CardCount::Counted},
                        Case{"100\r\n", Answer::Yes, false, "1\r\n", CardCount::Counted}}) {
    testing::TestSession ts;
    testing::TempFolder card;
    if (c.before) card.write("defrag.cfg", *c.before);
    if (c.answer) ts.host.answers.push_back(*c.answer);
    int formats = 0;
    const CardFormatter format = [&] {
      ++formats;
      std::filesystem::remove(card.file("defrag.cfg"));
      return true;
    };
    EXPECT_EQ(count_card_writes(ts.session, card.path(), c.formatter ? format : CardFormatter{}),
              c.result);
    EXPECT_EQ(card.read("defrag.cfg"), c.after) << c.after;
    const bool cannotFormat = c.answer == Answer::Yes && !c.formatter;
    ASSERT_EQ(ts.host.messages.size(), c.answer ? (cannotFormat ? 2u : 1u) : 0u) << c.after;
    if (c.answer) {
      EXPECT_EQ(ts.host.messages[0].text, "<260>\n<261>\n<262>\n\n<263>");
    }
    if (cannotFormat) {
      EXPECT_EQ(ts.host.messages[1].text, "<1104>" + card.path());
    }
    EXPECT_EQ(formats, c.answer == Answer::Yes && c.formatter ? 1 : 0);
  }
}

}  // namespace
}  // namespace sonarik
