// The project check on small crafted projects: each fault is named with its severity and place,
// and a sound project gives no error.
#include "sdcard/project_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/defaults.h"
#include "image/function_catalogue.h"
#include "tests/sdcard/wav_builder.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::samples16;
using testing::TempFolder;
using testing::wav_bytes;

// A new project whose first driving stage has its sound, so it starts without a finding.
struct CheckFixture {
  // Folder for the WAV files that the fixture and the crafted cases write.
  TempFolder sounds;
  testing::TestSession ts;
  Project project;

  // Startup values first, then the new-project values on top, as a freshly made project has them.
  CheckFixture() {
    apply_startup_values(project);
    apply_new_project_values(project);
    // A short mono 16-bit file at 44100 Hz, enough for the check to accept slot 21.
    project.slot(21).fileName = sound("stage1.wav", {100, -100, 200});
    project.slot(21).volume = 100;
  }
  std::string sound(const std::string& name, const std::vector<int>& samples) {
    sounds.write(name, wav_bytes(1, 44100, 16, samples16(samples)));
    return sounds.file(name);
  }
};

// The first function that plays an additional sound, and its slot.
int additional_sound_function() {
  // Walks the functions in order and takes the first that has a sound slot; 0 when none has one.
  for (int f = 0; f < kFunctionCount; ++f)
    if (function_sound_slot(f)) return f;
  return 0;
}
int additional_sound_slot() {
  return *function_sound_slot(additional_sound_function());
}

// Expected severity, slot and cv of the first finding and the start of its message; the cases use
// slot 0 and cv -1 where the finding names no such place.
struct Case {
  const char* name;
  std::function<void(CheckFixture&)> craft;
  Severity severity;
  int slot;
  int cv;
  std::string messageStart;
};

TEST(ProjectCheck, NamesEachFaultWithItsPlace) {
  const Case cases[] = {
      {"missing sound file",
       [](CheckFixture& f) { f.project.slot(5).fileName = f.sounds.file("gone.wav"); },
       Severity::Error, 5, -1, "<1504>"},
      {"file that is no WAV",
       [](CheckFixture& f) {
         // Text bytes under a .wav name, so the file exists but fails as a sound.
         f.sounds.write("text.wav", "not a sound at all");
         f.project.slot(7).fileName = f.sounds.file("text.wav");
       },
       Severity::Error, 7, -1, "<1505>"},
      {"sound that clips at its volume",
       [](CheckFixture& f) {
         f.project.slot(3).fileName = f.sound("loud.wav", {20000, -20000, 30000, 1000});
         f.project.slot(3).volume = 300;
       },
       Severity::Warning, 3, -1, "<1506>75"},
      {"used driving stage without its sound",
       [](CheckFixture& f) { f.project.slot(21).fileName.clear(); }, Severity::Warning, 21, -1,
       "<1507>1"},
      {"servo position beyond its travel", [](CheckFixture& f) { f.project.cv.set(300, 2500); },
       Severity::Error, 0, 300, "<1508>2500 (<1511> 1000 .. 2000)"},
      {"function sequence with more steps than its record holds",
       [](CheckFixture& f) { f.project.function_sequence(2)[0] = 40; }, Severity::Error, 0, -1,
       "<1521>2: <1544>40 > 36"},
      {"function sequence step playing an empty slot",
       [](CheckFixture& f) {
         // Byte 0 of the record is the step count (the earlier case puts 40 there); the step set
         // here plays the additional sound of a slot the fixture never filled.
         uint8_t* record = f.project.function_sequence(3);
         record[0] = 1;
         record[4] = static_cast<uint8_t>(additional_sound_function());
       },
       Severity::Warning, additional_sound_slot(), -1, "<1545><1521>3"},
      {"multiswitch 1 and a servo both on channel 3",
       [](CheckFixture& f) {
         f.project.cv.set(5, 1 << 4);
         f.project.cv.set(322, 3 + 2);  // servo 1 follows row 5: channel 3
       },
       Severity::Error, 0, 322, "<1550>3: "},
      {"channel volume and a motor of the expansion module on channel 2",
       [](CheckFixture& f) {
         // Two settings put on the same channel 2, to be reported as a clash on cv 216.
         f.project.cv.set(216, 2);
         f.project.cv.set(694, 2);
       },
       Severity::Error, 0, 216, "<1550>2: "},
      {"sound set larger than the card", [](CheckFixture& f) { f.ts.settings.sdCardSize = 4; },
       Severity::Error, 0, -1, "<1512>"},
  };
  // Each case gets a fresh fixture so that no two faults meet; only the first finding is compared.
  for (const Case& c : cases) {
    CheckFixture f;
    c.craft(f);
    const std::vector<Finding> findings = check_project(f.project, f.ts.session);
    ASSERT_FALSE(findings.empty()) << c.name;
    const Finding& first = findings.front();
    EXPECT_EQ(first.severity, c.severity) << c.name;
    EXPECT_EQ(first.slot, c.slot) << c.name;
    EXPECT_EQ(first.cv, c.cv) << c.name;
    // rfind at position 0 is a starts-with test, so text after the expected start may vary.
    EXPECT_EQ(first.message.rfind(c.messageStart, 0), 0u) << c.name << ": " << first.message;
    // has_error must agree with the severity: true for an error, false when the first finding is
    // only a warning.
    EXPECT_EQ(has_error(findings), c.severity == Severity::Error) << c.name;
    EXPECT_TRUE(f.ts.host.messages.empty()) << c.name << ": the check asks nobody";
  }
}

TEST(ProjectCheck, SoundProjectHasNoFindingAndStaysUntouched) {
  CheckFixture f;
  // Two servos may follow one channel: the page allows it, so the check does too.
  f.project.cv.set(322, 4);
  f.project.cv.set(323, 4);
  // Copy taken before the check, to prove it changes nothing.
  const Project before = f.project;
  EXPECT_TRUE(check_project(f.project, f.ts.session).empty());
  EXPECT_EQ(f.project.slot(21), before.slot(21));
  EXPECT_FALSE(f.project.changed);
}

}  // namespace
}  // namespace sonarik
