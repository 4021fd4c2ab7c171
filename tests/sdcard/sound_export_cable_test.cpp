#include <algorithm>
#include <fstream>

#include "core/project_io.h"
#include "sdcard/sound_export.h"
#include "sdcard/sound_list.h"
#include "tests/link/cable_fixture.h"
#include "tests/sdcard/wav_builder.h"

namespace sonarik::testing {
namespace {

class SoundExportCableTest : public CableTest {
 protected:
  void use(int n, const std::string& name, size_t frames) {
    sounds.write(name, wav_bytes(1, 44100, 16, samples16(std::vector<int>(frames, 1234))));
    project.slot(n).fileName = sounds.file(name);
    project.slot(n).volume = 100;
  }
  size_t raw_sends() const {
    return static_cast<size_t>(
        std::count_if(port.writes.begin(), port.writes.end(),
                      [](const std::string& w) { return w.find(".raw") != std::string::npos; }));
  }

  TempFolder sounds;
  Project project;
};

// The module has no list at first: that is expected, not an error to show, and every slot in use
// is sent without a time question. Later exports send only what changed, and always the list last.
TEST_F(SoundExportCableTest, SendsChangedRawFilesAndTheListOnly) {
  use(1, "a.wav", 300);
  use(7, "b.wav", 200);
  ASSERT_TRUE(check_sound_files(project, session));
  start();
  open_port();
  SoundExportResult result = export_sounds(project, link);
  EXPECT_TRUE(result.completed);
  EXPECT_FALSE(session.ops.transferFailed);
  EXPECT_EQ(result.converted, (std::vector<int>{1, 7}));
  EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
  EXPECT_EQ(card_file("001.raw").size(), 600u);
  EXPECT_EQ(card_file("007.raw").size(), 400u);
  EXPECT_EQ(card_file("sounds.cfg"), sound_list_text(project));

  port.forget();
  result = export_sounds(project, link);
  EXPECT_TRUE(result.completed);
  EXPECT_TRUE(result.converted.empty());
  EXPECT_EQ(raw_sends(), 0u);

  project.slot(7).volume = 50;
  port.forget();
  result = export_sounds(project, link);
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.converted, (std::vector<int>{7}));
  EXPECT_EQ(raw_sends(), 1u);
  EXPECT_EQ(card_file("007.raw").substr(0, 2), std::string("\x69\x02", 2));  // 1234 / 2 = 617
  EXPECT_EQ(card_file("sounds.cfg"), sound_list_text(project));
  port.close();
  EXPECT_EQ(stop_emulator(), 0);
}

// Above five minutes the user is asked; "No" converts and sends nothing and reports failure.
TEST_F(SoundExportCableTest, LongTransferDeclinedSendsNothing) {
  use(1, "a.wav", 300);
  ASSERT_TRUE(check_sound_files(project, session));
  project.slot(1).sampleCount = 20'000'000;  // about 9 minutes at 1.5 Mbaud
  start();
  std::ofstream(emulator->card() + "sounds.cfg", std::ios::binary) << "old\r\n";
  open_port();
  host.answers.push_back(Answer::No);
  const SoundExportResult result = export_sounds(project, link);
  EXPECT_FALSE(result.completed);
  EXPECT_TRUE(session.ops.transferFailed);
  EXPECT_TRUE(result.converted.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(card_file("sounds.cfg"), "old\r\n");
  EXPECT_EQ(card_file("001.raw"), "");
  port.close();
  EXPECT_EQ(stop_emulator(), 0);
}

}  // namespace
}  // namespace sonarik::testing
