/*
 * Parses simulation scripts, where each line holds a time, an action and its arguments, and lines
 * starting with # and blank lines are skipped. One test checks the values parsed for every action.
 * The other checks that a bad line is refused with its number and that a refused script keeps no
 * events.
 */
#include "sim/simulation_script.h"

#include <gtest/gtest.h>

namespace sonarik {
namespace {

using Action = ScriptEvent::Action;

// Buttons in the text count from 1 but are stored from 0, so "press 1" is 0 and "release 30" is
// 29. Key F10 reads as 9 and key 0 as 19, and a line ending in \r\n is accepted.
TEST(SimulationScript, ReadsEveryAction) {
  const SimulationScript script = parse_simulation_script(
      "# engine\r\n0 sound1 on\n\n0.5 throttle 200\n1 throttle2 0\n1.25 press 1\n1.5 release 30\n"
      "2 key F10 down\n2 key 0 up\n2.5 sound2 off\n3 end\n");
  ASSERT_FALSE(script.error);
  struct Expected {
    double seconds;
    Action action;
    int value;
    bool on;
  };
  const Expected expected[] = {
      {0, Action::Sound1, 0, true},      {0.5, Action::Throttle, 200, false},
      {1, Action::Throttle2, 0, false},  {1.25, Action::Press, 0, false},
      {1.5, Action::Release, 29, false}, {2, Action::Key, 9, true},
      {2, Action::Key, 19, false},       {2.5, Action::Sound2, 0, false},
      {3, Action::End, 0, false},
  };
  ASSERT_EQ(script.events.size(), std::size(expected));
  for (size_t i = 0; i < script.events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script.events[i].seconds, expected[i].seconds);
    EXPECT_EQ(script.events[i].action, expected[i].action);
    EXPECT_EQ(script.events[i].value, expected[i].value);
    EXPECT_EQ(script.events[i].on, expected[i].on);
  }
}

TEST(SimulationScript, RefusesABadLineWithItsNumber) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"0 sound1 on\nx throttle 3\n", 2},
      {"0 throttle 256\n", 1},
      {"0 throttle -1\n", 1},
      {"0 throttle 2.5\n", 1},
      {"0 press 0\n", 1},
      {"0 press 31\n", 1},
      {"0 key F11 down\n", 1},
      {"0 key F1\n", 1},
      {"0 sound1 maybe\n", 1},
      {"0 hoot\n", 1},
      {"# c\n1 end\n0.5 end\n", 3},
      {"-1 end\n", 1},
      {"700 end\n", 1},
      {"0\n", 1},
      {"0 end now\n", 1},
      {"nan end\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SimulationScript script = parse_simulation_script(c.text);
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->line, c.line);
    // Even valid lines before the bad one leave no events behind.
    EXPECT_TRUE(script.events.empty());
  }
}

}  // namespace
}  // namespace sonarik
