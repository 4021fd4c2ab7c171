#include "sdcard/sound_list.h"

#include <gtest/gtest.h>

namespace sonarik::testing {
namespace {

TEST(SoundListTest, LinesAndNames) {
  SoundSlot used;
  used.fileName = "/x/horn.wav";
  used.fileTime = "01.02.2026 10:11:12";
  used.sampleCount = 4410;
  used.volume = 80;
  SoundSlot unused = used;
  unused.fileName.clear();
  EXPECT_EQ(sound_list_line(used), "01.02.2026 10:11:12 4410 80");
  EXPECT_EQ(sound_list_line(unused), " 0 80");
  EXPECT_EQ(raw_file_name(1), "001.raw");
  EXPECT_EQ(raw_file_name(163), "163.raw");
  EXPECT_EQ(sound_list_lines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(sound_list_lines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  Project project;
  const std::string text = sound_list_text(project);
  EXPECT_EQ(sound_list_lines(text).size(), 163u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace
}  // namespace sonarik::testing
