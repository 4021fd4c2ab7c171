// The window tests that need a real X server with a window manager (frames, work area, focus).
// They run through scripts/with_display.sh, which starts both at a given screen size.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
