#include "core/sound_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TestSession;

TEST(SoundSetting, ParsesSlotFieldAndValue) {
  struct Case {
    const char* text;
    std::optional<SoundSetting> setting;
  };
  const Case cases[] = {
      {"SOUND012.FILENAME=/x/a.wav", SoundSetting{12, SoundField::FileName, "/x/a.wav"}},
      {"sound1.volume=150", SoundSetting{1, SoundField::Volume, "150"}},
      {"SOUND163.MODE=2", SoundSetting{163, SoundField::Mode, "2"}},
      {"SOUND001.DESCRIPTION=Horn = loud", SoundSetting{1, SoundField::Description, "Horn = loud"}},
      {"SOUND005.FILENAME=", SoundSetting{5, SoundField::FileName, ""}},
      {"SOUND000.MODE=1", std::nullopt},
      {"SOUND164.MODE=1", std::nullopt},
      {"SOUND.MODE=1", std::nullopt},
      {"SOUND+1.MODE=1", std::nullopt},
      {"SOUND1.COLOUR=1", std::nullopt},
      {"SOUND1.MODE", std::nullopt},
      {"SOUND1=MODE.1", std::nullopt},
      {"CV004=1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_sound_setting(c.text), c.setting) << c.text;
  EXPECT_TRUE(is_sound_setting("sound999.x=1"));
  EXPECT_FALSE(is_sound_setting("CV004=1"));
}

class SoundSettingApply : public ::testing::Test {
 protected:
  TestSession t;
  Project project = testing::new_project();

  void SetUp() override {
    project.loading = false;
    project.changed = false;
    project.soundsChanged = false;
  }
  bool apply(int slot, SoundField field, const std::string& value,
             const SoundFileConverter& convert = {}) {
    return apply_sound_setting(project, t.session, {slot, field, value}, convert);
  }
};

TEST_F(SoundSettingApply, ValuesGoThroughTheSoundListsRules) {
  struct Case {
    SoundField field;
    std::string value;
    bool applied;
    std::string refusalTitle;  // empty: no message
  };
  const Case cases[] = {
      {SoundField::Volume, "150", true, ""},
      {SoundField::Volume, "5", false, "<331>"},
      {SoundField::Volume, "", false, "<331>"},
      {SoundField::Mode, "3", true, ""},
      {SoundField::Mode, "4", false, "<1611>"},
      {SoundField::Mode, "1x", false, "<1611>"},
      {SoundField::Description, "Horn", true, ""},
      {SoundField::Description, "Horn\r\nFILENAME=/etc/passwd", false, "<1611>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    t.host.messages.clear();
    const SoundSlot before = project.slot(7);
    EXPECT_EQ(apply(7, c.field, c.value), c.applied);
    if (c.refusalTitle.empty()) {
      EXPECT_TRUE(t.host.messages.empty());
    } else {
      ASSERT_EQ(t.host.messages.size(), 1u);
      EXPECT_EQ(t.host.messages[0].title, c.refusalTitle);
      EXPECT_EQ(project.slot(7), before);
    }
  }
  EXPECT_EQ(project.slot(7).volume, 150);
  EXPECT_EQ(project.slot(7).mode, 3);
  EXPECT_EQ(project.slot(7).description, "Horn");
  EXPECT_EQ(sound_setting_value(project, {7, SoundField::Volume, ""}), "150");
  EXPECT_EQ(sound_setting_value(project, *parse_sound_setting_name("sound007.description")),
            "Horn");
  EXPECT_TRUE(project.changed);
  EXPECT_TRUE(project.soundsChanged);
}

TEST_F(SoundSettingApply, FilesAreCheckedAndConvertedWhenAConverterIsGiven) {
  t.programFolder.write("ok.wav", testing::make_wav(1, 44100, 16, 2000));
  t.programFolder.write("phone.wav", testing::make_wav(2, 48000, 16, 2000));
  const std::string ok = t.programFolder.file("ok.wav");
  const std::string phone = t.programFolder.file("phone.wav");

  EXPECT_TRUE(apply(3, SoundField::FileName, ok));
  EXPECT_EQ(project.slot(3).fileName, ok);
  EXPECT_TRUE(project.soundsChanged);

  // The module cannot play 48000 Hz: refused by the check, which empties the slot.
  EXPECT_FALSE(apply(4, SoundField::FileName, phone));
  EXPECT_EQ(project.slot(4).fileName, "");

  const auto convert = [&](const std::string& path) -> std::optional<std::string> {
    return path == phone ? std::optional<std::string>(ok) : std::nullopt;
  };
  EXPECT_TRUE(apply(4, SoundField::FileName, phone, convert));
  EXPECT_EQ(project.slot(4).fileName, ok);
  EXPECT_FALSE(apply(5, SoundField::FileName, ok, convert));  // the converter said no
  EXPECT_EQ(project.slot(5).fileName, "");

  project.slot(3).volume = 200;
  EXPECT_TRUE(apply(3, SoundField::FileName, ""));
  EXPECT_EQ(project.slot(3).fileName, "");
  EXPECT_EQ(project.slot(3).volume, 100);
}

}  // namespace
}  // namespace sonarik
