#include "core/window_place.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

TEST(WindowPlace, FitsInsideTheScreenArea) {
  const ScreenRect area{0, 0, 1366, 740};
  struct Case {
    const char* what;
    ScreenRect place;
    ScreenRect fitted;
  };
  const Case cases[] = {
      {"inside stays", {100, 50, 800, 600}, {100, 50, 800, 600}},
      {"over the right and bottom edges moves back", {1000, 500, 800, 600}, {566, 140, 800, 600}},
      {"left of and above the area moves in", {-300, -20, 800, 600}, {0, 0, 800, 600}},
      {"larger than the area shrinks to it", {-50, 10, 1600, 929}, {0, 0, 1366, 740}},
      {"on a second screen that is gone", {3000, 200, 700, 500}, {666, 200, 700, 500}},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_inside(c.place, area), c.fitted) << c.what;
  const ScreenRect offset{1366, 20, 1280, 780};  // a second screen right of the first
  EXPECT_EQ(fit_inside({0, 0, 400, 300}, offset), (ScreenRect{1366, 20, 400, 300}));
}

TEST(WindowPlace, StoredPlacesReadBackAndNonsenseReadsAsNone) {
  testing::TempFolder folder;
  AppSettings settings;
  settings.programFolder = folder.path();
  write_window_place(settings, "frm_diagnose", {-40, 60, 900, 640});
  EXPECT_EQ(read_window_place(settings, "frm_diagnose"), (ScreenRect{-40, 60, 900, 640}));
  EXPECT_EQ(read_window_place(settings, "frm_mardolin"), std::nullopt);

  for (const char* stored : {"1,2,3", "1,2,3,4,5", "a,b,c,d", "10,10,0,300", "10,10,300,-5",
                             "1,2,3,99999999999", "1;2;3;4", ""}) {
    folder.write("soundmodul.ini", std::string("[WINDOWS]\r\nfrm_main=") + stored + "\r\n");
    EXPECT_EQ(read_window_place(settings, "frm_main"), std::nullopt) << stored;
  }
  folder.write("soundmodul.ini", "[WINDOWS]\r\nfrm_main= 5 , 6 ,700,500\r\n");
  EXPECT_EQ(read_window_place(settings, "frm_main"), (ScreenRect{5, 6, 700, 500}));
}

}  // namespace
}  // namespace sonarik
