#include <gtest/gtest.h>

#include "core/defaults.h"
#include "core/project_io.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TestSession;

// A project file from the given lines (after the [SOUNDMODUL] section), CR LF line ends.
std::string project_file(const std::string& version, std::initializer_list<std::string> lines) {
  std::string text = "[SOUNDMODUL]\r\nVERSION=" + version + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct Loaded {
  TestSession t;
  testing::TempFolder folder;
  Project project;
  bool ok = false;

  Loaded(const std::string& fileText, const std::string& name = "p.qtx") {
    apply_startup_values(project);
    apply_new_project_values(project);
    folder.write(name, fileText);
    ok = load_project(project, t.session, folder.file(name));
  }
};

const std::string kCurrent = "QTX-1 Sonarik V1.40a";

// The pause after loading is for the eye only: a host without a window (the command line) must
// not wait at all.
TEST(ProjectLoad, LoadingMakesNoRealWait) {
  Loaded l(project_file(kCurrent, {"[SOUND001]", "FILENAME=horn.wav"}));
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.t.host.clock, 0);
}

TEST(ProjectLoad, VersionOnlyFileLoadsWithEveryFallback) {
  Loaded l(project_file(kCurrent, {}));
  ASSERT_TRUE(l.ok);
  const Project& p = l.project;
  EXPECT_EQ(p.fileVersionNumber, 140);
  for (int n = 1; n <= kSlotCount; ++n) {
    EXPECT_TRUE(p.slot(n).fileName.empty());
    EXPECT_EQ(p.slot(n).volume, 100);
    EXPECT_EQ(p.slot(n).lengthText, "0:00,000");
  }
  struct Expect {
    int cv;
    double value;
  };
  for (auto [cv, value] : std::initializer_list<Expect>{
           {10, 1},    {96, 1.5},   {97, 5},   {98, 150},  {82, 1},    {130, 60},
           {131, 20},  {133, 60},   {590, 60}, {212, 5.0}, {213, 5.5}, {210, 100},
           {218, 30},  {262, 40},   {263, 10}, {265, 100}, {266, 240}, {267, 60},
           {401, 2},   {660, 1500}, {680, 10}, {690, 100}, {691, 0},   {692, 10},
           {698, 100}, {300, 1500}, {750, 10}, {759, 100}, {789, 100}, {1111, 0}}) {
    EXPECT_DOUBLE_EQ(p.cv.value(cv), value) << "CV" << cv;
  }
  EXPECT_EQ(p.servoSequence[0][kServo1Position], "1,500 ms");
  EXPECT_EQ(p.servoSequence[9][kServo2Speed], "0,1 s");
  EXPECT_EQ(p.output_sequence(1)[0], 10);
  EXPECT_EQ(p.output_sequence(1)[596], 1);
  EXPECT_EQ(p.function_sequence(8)[4 + 2], 1);
  EXPECT_FALSE(p.changed);
}

TEST(ProjectLoad, ForeignOrMissingFileIsRefusedAndChangesNothing) {
  struct Case {
    std::string text;
    std::string title;
    std::string message;
  };
  for (const Case& c : {Case{"[SOUNDMODUL]\r\nVERSION=Something else\r\n", "<137>", "<297> '"},
                        Case{"", "<631>", "<632>!"}}) {
    Loaded l(c.text);
    EXPECT_FALSE(l.ok);
    ASSERT_EQ(l.t.host.messages.size(), 1u);
    EXPECT_EQ(l.t.host.messages[0].title, c.title);
    EXPECT_EQ(l.t.host.messages[0].text.rfind(c.message, 0), 0u);
    EXPECT_EQ(l.t.host.statuses.back(), "<631>.");
    EXPECT_TRUE(l.project.filePath.empty());
  }
}

TEST(ProjectLoad, SlotValues) {
  Loaded l(
      project_file(kCurrent, {"[SOUND001]", "FILENAME=", "VOLUME=5", "[SOUND002]", "VOLUME=300",
                              "AUSGANG=-32768", "[sound003]", "volume=  '50' "}));
  EXPECT_EQ(l.project.slot(1).volume, 100);
  EXPECT_EQ(l.project.slot(2).volume, 300);
  EXPECT_EQ(l.project.slot(2).outputs, -32768);
  EXPECT_EQ(l.project.slot(3).volume, 50);  // names without case, values trimmed and unquoted
}

TEST(ProjectLoad, BareSoundNamesBelongToTheProjectFolder) {
  testing::TempFolder probe;
  Loaded l(project_file(
      kCurrent, {"[SOUND001]", "FILENAME=idle.wav", "[SOUND002]", "FILENAME=C:\\proj\\a.wav",
                 "[SOUND003]", "FILENAME=\\\\server\\share\\b.wav"}));
  // The missing files are reported and cleared by the sound check; the messages name the paths
  // the loader made of the stored names.
  ASSERT_EQ(l.t.host.messages.size(), 3u);
  EXPECT_EQ(l.t.host.messages[0].text,
            "<292>" + l.folder.file("idle.wav") + "<293>1<294>\n\n<295>");
  EXPECT_EQ(l.t.host.messages[1].text.find("<292>C:/proj/a.wav"), 0u);
  EXPECT_EQ(l.t.host.messages[2].text.find("<292>//server/share/b.wav"), 0u);
}

TEST(ProjectLoad, VersionConversions) {
  struct Case {
    std::string version;
    std::string name;
    double cv322;
    double cv1104;
    double cv1090;
    double cv215;
    double cv473;
  };
  // CV322 = 1 and CV1104 = 1 in the file; CV1090 = 1200; CV215 = 5.
  for (const Case& c : {Case{kCurrent, "a.qtx", 1, 1, 1200, 5, 0x21},
                        Case{"QTX-1 Sonarik V1.24a", "b.qtx", 2, 2, 1500, 30, 0x21},
                        Case{"PLW-RC-2 V1.04", "c.qtx", 3, 2, 1500, 30, 0x21},
                        Case{"PLW-RC-2 V1.30", "d.plw", 2, 2, 1200, 30, 0x21},
                        Case{"PLW-RC-2 V1.30", "e.PLW", 2, 2, 1200, 30, 0x21}}) {
    Loaded l(project_file(c.version, {"[CV]", "CV322=1", "CV1104=1", "CV1090=1200", "CV215=5",
                                      "CV473=33", "CV220=7"}),
             c.name);
    ASSERT_TRUE(l.ok) << c.name;
    EXPECT_EQ(l.project.cv.value(322), c.cv322) << c.name;
    EXPECT_EQ(l.project.cv.value(1104), c.cv1104) << c.name;
    EXPECT_EQ(l.project.cv.value(1090), c.cv1090) << c.name;
    EXPECT_EQ(l.project.cv.value(215), c.cv215) << c.name;
    EXPECT_EQ(l.project.cv.value(473), c.cv473) << c.name;
    const bool plw = c.name == "d.plw";
    EXPECT_EQ(l.project.cv.value(220), plw ? 0 : 7) << c.name;
    EXPECT_EQ(l.project.cv.value(512), plw ? 7 : 0) << c.name;
    if (plw) {
      EXPECT_EQ(l.project.filePath, l.folder.file("d.qtx"));
    }
  }
}

TEST(ProjectLoad, OldFunctionNumbersAreRenumberedUpToVersion80) {
  struct Case {
    const char* version;
    double cv220;
    double cv050;
    double cv125;
  };
  for (const Case& c : {Case{"PLW-RC-2 V0.80", 35, 79, 0}, Case{"PLW-RC-2 V0.81", 25, 48, 0}}) {
    Loaded l(project_file(c.version, {"[CV]", "CV220=25", "CV050=48", "CV125=-1"}), "x.qtx");
    EXPECT_EQ(l.project.cv.value(220), c.cv220) << c.version;
    EXPECT_EQ(l.project.cv.value(50), c.cv050) << c.version;
    EXPECT_EQ(l.project.cv.value(125), c.cv125) << c.version;
  }
}

TEST(ProjectLoad, ReadRulesAndFixUps) {
  struct Case {
    std::vector<std::string> lines;
    int cv;
    double value;
  };
  const std::vector<Case> cases = {
      {{"CV262=10", "CV263=10"}, 262, 40},
      {{"CV262=10", "CV263=10"}, 263, 10},
      {{"CV262=39", "CV263=40"}, 262, 40},
      {{"CV262=39", "CV263=40"}, 263, 10},
      {{"CV262=50", "CV263=3"}, 263, 10},
      {{"CV262=x", "CV263=20"}, 262, 40},
      {{"CV262=50", "CV263=20"}, 262, 50},
      {{"CV096=1.75"}, 96, 1.75},
      {{"CV096=1,25"}, 96, 1.25},
      {{"CV096=2,5"}, 96, 1.5},
      {{"CV212=7,5"}, 212, 7.5},
      {{"CV213=20"}, 213, 5.5},
      {{"CV050=-1"}, 50, -1},
      {{"CV220=-1"}, 220, 0},
      {{"CV220=500"}, 220, 0},
      {{"CV150=-1"}, 150, 0},
      {{"CV162=51"}, 162, 50},
      {{"CV162=-1"}, 162, 0},
      {{"CV090=7"}, 90, 2},
      {{"CV090=4"}, 90, 0},
      {{"CV131=1"}, 131, 20},
      {{"CV132=abc"}, 132, 20},
      {{"CV133=45"}, 133, 45},
      {{"CV004=255"}, 4, 0xCF},
      {{"CV473=255"}, 473, 0x88},
      {{"CV474=0"}, 474, 0x41},
      {{"CV700=-5"}, 700, 0},
      {{"CV700=4095"}, 700, 1023},
      {{"CV300=2100"}, 300, 1500},
      {{"CV006=16", "CV300=2100"}, 300, 2100},
      {{"CV790=20"}, 790, 0},
      {{"CV790=16"}, 790, 16},
      {{"CV1111=3"}, 1111, 1},
      {{"CV010=2.5"}, 10, 2.5},
      {{"CV083=187,5"}, 83, 187.5},
      {{"CV392=123.75"}, 392, 123.75},
      {{"CV750=0", "CV751=50"}, 751, 20},
      {{"CV401=0"}, 401, 2},
      {{"CV009=96", "CV470=0"}, 9, 64},
      {{"CV009=0", "CV470=128"}, 470, 128},
      {{"CV009=32", "CV470=0", "CV471=2"}, 9, 0},
      {{"CV009=1", "CV473=0"}, 9, 1},
  };
  for (const Case& c : cases) {
    std::string text = project_file(kCurrent, {"[CV]"});
    for (const std::string& line : c.lines) text += line + "\r\n";
    Loaded l(text);
    EXPECT_DOUBLE_EQ(l.project.cv.value(c.cv), c.value) << c.lines[0] << " -> CV" << c.cv;
  }
}

TEST(ProjectLoad, SequenceListsTakeTheirBounds) {
  Loaded l(project_file(kCurrent, {"[A_SEQ 02]", "STEPS=0", "AUSGANG=1;-3;300;", "DAUER=0;5",
                                   "S02_A=9;", "[F_SEQ 03]", "OPTION=-2", "S01=4;-1;0;"}));
  const uint8_t* a = l.project.output_sequence(2);
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(a[4], 1);
  EXPECT_EQ(a[5], 0);
  EXPECT_EQ(a[6], 0);  // above 255 keeps the start-up byte
  EXPECT_EQ(a[596], 1);
  EXPECT_EQ(a[597], 5);
  EXPECT_EQ(a[598], 1);  // a missing entry takes the lower bound
  EXPECT_EQ(a[20 + 1], 9);
  const uint8_t* f = l.project.function_sequence(3);
  EXPECT_EQ(f[3], 0);
  EXPECT_EQ(f[4], 4);
  EXPECT_EQ(f[5], 0);
  EXPECT_EQ(f[6], 1);
}

TEST(SoundCheck, MeasuresUsableFilesAndGoesOnPastAnUnusableOne) {
  TestSession t;
  testing::TempFolder sounds;
  sounds.write("mono22.wav", testing::make_wav(1, 22050, 8, 22050));
  sounds.write("stereo.wav", testing::make_wav(2, 44100, 16, 4 * 44100 * 61));
  sounds.write("fast.wav", testing::make_wav(1, 48000, 16, 100));
  sounds.write("later.wav", testing::make_wav(1, 44100, 16, 100));
  Project p;
  apply_startup_values(p);
  p.slot(1).fileName = sounds.file("mono22.wav");
  p.slot(2).fileName = sounds.file("stereo.wav");
  p.slot(5).fileName = sounds.file("fast.wav");
  p.slot(6).fileName = sounds.file("later.wav");
  EXPECT_FALSE(check_sound_files(p, t.session));
  EXPECT_EQ(p.slot(1).sampleCount, 44100);
  EXPECT_EQ(p.slot(1).lengthText, "0:01,000");
  EXPECT_EQ(p.slot(2).sampleCount, 44100 * 61);
  EXPECT_EQ(p.slot(2).lengthText, "1:01,000");
  EXPECT_FALSE(p.slot(2).fileTime.empty());
  EXPECT_TRUE(p.slot(5).fileName.empty());
  EXPECT_EQ(p.slot(6).sampleCount, 50);  // a refusal spoils no later slot
  EXPECT_FALSE(p.slot(6).fileTime.empty());
  ASSERT_EQ(t.host.messages.size(), 1u);
  EXPECT_EQ(t.host.messages[0].title, "<297>");
  EXPECT_EQ(t.host.messages[0].text,
            "<292>" + sounds.file("fast.wav") + "<299>48000<300>\n\n<305>");
}

TEST(SoundCheck, CancelSilencesFurtherMissingFileMessages) {
  TestSession t;
  Project p;
  apply_startup_values(p);
  for (int n : {1, 2, 3}) p.slot(n).fileName = "/nowhere/" + std::to_string(n) + ".wav";
  t.host.answers = {Answer::Cancel};
  EXPECT_TRUE(check_sound_files(p, t.session));
  EXPECT_EQ(t.host.messages.size(), 1u);
  for (int n : {1, 2, 3}) EXPECT_TRUE(p.slot(n).fileName.empty());
}

TEST(SoundCheck, FilesBeyondTheCardCapacityAreDropped) {
  TestSession t;
  testing::TempFolder sounds;
  sounds.write("a.wav", testing::make_wav(1, 44100, 16, 600));
  t.settings.sdCardSize = 1000;  // bytes: the second file no longer fits
  Project p;
  apply_startup_values(p);
  p.slot(1).fileName = p.slot(2).fileName = p.slot(3).fileName = sounds.file("a.wav");
  EXPECT_TRUE(check_sound_files(p, t.session));
  EXPECT_FALSE(p.slot(1).fileName.empty());
  EXPECT_TRUE(p.slot(2).fileName.empty());
  EXPECT_TRUE(p.slot(3).fileName.empty());  // the dropped file's share still counts
  EXPECT_EQ(t.host.messages.size(), 2u);
  EXPECT_EQ(t.host.messages[0].title, "<304>");
}

}  // namespace
}  // namespace sonarik
