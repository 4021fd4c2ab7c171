// The profile rules the loader and the settings read by: names without regard to case, the
// first of a name wins, values trimmed and unquoted, any line end.
#include "core/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text.h"

namespace sonarik {
namespace {

struct LookupCase {
  const char* text;
  const char* section;
  const char* key;
  const char* value;
};

const std::string kLongName(80, 'k');

TEST(Profile, LooksUpByTheProfileRules) {
  const LookupCase cases[] = {
      {"[Sound001]\r\nFileName=a.wav\r\n", "SOUND001", "FILENAME", "a.wav"},
      {"[SOUND001]\r\nFILENAME=a.wav\r\n", "sound001", "filename", "a.wav"},
      {"[ S ]\r\n k = v \r\n", "S", "K", "v"},
      {"[S]\r\nk=\"quoted\"\r\n", "S", "k", "quoted"},
      {"[S]\r\nk='mixed\"\r\n", "S", "k", "'mixed\""},
      {"[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
      {"[S]\r\nk=1\r\n[T]\r\n[s]\r\nk=2\r\nn=3\r\n", "S", "n", "3"},
      {"[S]\r\nk=1\r\n[T]\r\n[s]\r\nk=2\r\n", "S", "k", "1"},
      {"k=0\r\n[S]\r\n", "S", "k", ""},
      {"[S]\nk=lf\n", "S", "k", "lf"},
      {"[S]\rk=cr\r", "S", "k", "cr"},
      {"[S]\r\n\r\nk=a=b\r\n", "S", "k", "a=b"},
      {"[S\r\nk=unclosed\r\n", "S", "k", "unclosed"},
      {"[S]\r\nnovalue\r\n", "S", "novalue", ""},
  };
  for (const LookupCase& c : cases) {
    const Profile profile = Profile::parse(c.text);
    EXPECT_EQ(profile.value(c.section, c.key), c.value) << c.text;
    EXPECT_EQ(profile.section(c.section).value(c.key), c.value) << c.text;
  }
}

TEST(Profile, LongNamesAndValuesAndCopies) {
  std::string text = "[S]\r\n" + kLongName + "=" + std::string(400, 'v') + "\r\n";
  Profile copy;
  {
    const Profile profile = Profile::parse(text);
    copy = profile;  // the copy outlives the original: its views stay valid
  }
  text.assign(text.size(), 'x');  // nor does it depend on the caller's text
  std::string upper = kLongName;
  for (char& c : upper) c = 'K';
  EXPECT_EQ(copy.value("s", upper).size(), kProfileValueLimit);
  EXPECT_EQ(copy.value("S", kLongName, 1000), std::string(400, 'v'));
  EXPECT_TRUE(copy.has_key("S", kLongName));
  EXPECT_FALSE(copy.has_key("S", "missing"));
  EXPECT_FALSE(copy.empty());
  EXPECT_TRUE(Profile().empty());
  EXPECT_EQ(Profile().value("S", "k"), "");
  EXPECT_TRUE(Profile::parse("k=1\r\n").empty());
}

// Names are upper-cased in place several bytes at a time: every length, letters next to the
// characters that border them in ASCII, bytes above 0x7F, and the values beside the names keep
// their case.
TEST(Profile, NamesOfEveryLengthMatchWithoutRegardToCase) {
  const std::string alphabet =
      "aZ@[`{z~0m\xE4Q_\xC4"
      "b";
  for (size_t length = 1; length <= 20; ++length) {
    std::string name;
    for (size_t i = 0; i < length; ++i) name += alphabet[i % alphabet.size()];
    const std::string text = "[s" + name + "]\r\n" + name + "=lower value\r\nk=" + name + "\r\n";
    const Profile profile = Profile::parse(text);
    for (const std::string& section : {"s" + name, to_upper_ascii("s" + name)}) {
      const Profile::Section keys = profile.section(section);
      EXPECT_TRUE(keys.found()) << name;
      EXPECT_EQ(keys.value(to_upper_ascii(name)), "lower value") << name;
      EXPECT_EQ(keys.value(name), "lower value") << name;
      EXPECT_EQ(keys.value("K"), name) << name;
    }
  }
  EXPECT_FALSE(Profile::parse("[S]\r\n").section("T").found());
}

// A section read in one pass gives what lookups give, or says it cannot: a key out of place,
// missing or written twice, another case, or a section written in two parts.
TEST(Profile, ReadsASectionInOrderOnlyWhenLookupsWouldAgree) {
  struct Case {
    const char* text;
    bool inOrder;
  };
  const Case cases[] = {
      {"[S]\r\nA=1\r\nB= 2 \r\nC='3'\r\nX=9\r\n", true},
      {"[s]\r\na=1\r\nb= 2 \r\nc='3'\r\n", true},
      {"[S]\r\nA=1\r\nB= 2 \r\n[T]\r\n[S]\r\nC='3'\r\n", true},
      {"[S]\r\nA=1\r\nC='3'\r\nB= 2 \r\n", false},
      {"[S]\r\nA=1\r\nA=7\r\nB= 2 \r\nC='3'\r\n", false},
      {"[S]\r\nA=1\r\nB= 2 \r\n", false},
      {"[S]\r\nA=1\r\nB= 2 \r\nc='3'\r\nC=8\r\n", true},
  };
  const std::string_view keys[] = {"A", "B", "C"};
  for (const Case& c : cases) {
    const Profile profile = Profile::parse(c.text);
    const Profile::Section section = profile.section("S");
    std::string_view values[3];
    ASSERT_EQ(section.read_in_order(keys, 3, values), c.inOrder) << c.text;
    if (!c.inOrder) continue;
    const std::string_view expected[] = {"1", "2", "3"};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(values[k], expected[k]) << c.text;
      EXPECT_EQ(values[k], section.value_view(keys[k])) << c.text;
    }
  }
  std::string_view none[1];
  EXPECT_FALSE(Profile::parse("[T]\r\nA=1\r\n").section("S").read_in_order(keys, 1, none));
}

}  // namespace
}  // namespace sonarik
