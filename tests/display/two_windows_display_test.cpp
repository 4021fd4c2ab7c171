// The recovery after a killed window and two windows on one file, on a real X server with a
// window manager: the window that is asked forward also becomes the active one there.
#include <gtest/gtest.h>

#include "tests/ui/window_trials.h"

namespace sonarik::testing {

TEST(TwoWindowsOnDisplayChild, EditsUntilKilled) {
  edit_until_killed();
}
TEST(TwoWindowsOnDisplayChild, HoldsTheFileUntilAskedForward) {
  hold_file_until_asked_forward();
}

TEST(TwoWindowsOnDisplay, KilledWindowLosesNoEdit) {
  check_killed_window_loses_no_edit("TwoWindowsOnDisplayChild.EditsUntilKilled");
}

TEST(TwoWindowsOnDisplay, SecondWindowBringsTheFirstForwardAndActive) {
  check_second_window_brings_first_forward("TwoWindowsOnDisplayChild.HoldsTheFileUntilAskedForward",
                                           true);
}

}  // namespace sonarik::testing
