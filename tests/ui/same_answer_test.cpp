// The window and the command line open the same file into the same project: what either then
// writes (project file, sound list, printout) must not depend on which one the user ran.
#include <gtest/gtest.h>
#include <utime.h>

#include <QLocale>
#include <filesystem>
#include <string>

#include "core/codepage.h"
#include "core/file_io.h"
#include "core/profile.h"
#include "core/project_io.h"
#include "core/text.h"
#include "image/assignment_printout.h"
#include "sdcard/sound_list.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_session.h"
#include "tests/ui/gui_fixture.h"

namespace sonarik {
namespace {

using testing::GuiFixture;
using testing::run_program;
using testing::TempFolder;
using testing::TestSession;

// The card's sound list holds each WAV file's time as text and the next write compares it as
// text: a card written by the command line must read as current to the window in any locale.
TEST(SameAnswer, SoundListLineDoesNotDependOnTheWindowsLocale) {
  TempFolder files;
  files.write("horn.wav", testing::make_wav(1, 44100, 16, 400));
  const utimbuf stamp{1'797'000'000, 1'797'000'000};
  ASSERT_EQ(::utime(files.file("horn.wav").c_str(), &stamp), 0);
  TestSession t;
  Project project = testing::new_project();
  project.slot(1).fileName = files.file("horn.wav");
  const std::string path = files.file("p.qtx");
  ASSERT_TRUE(save_project(project, t.session, path));
  const testing::ProgramRun card =
      run_program(SONARIK_CLI, "card " + path + " --card " + files.file("card"));
  ASSERT_EQ(card.exitCode, 0) << card.out;
  const std::string cliLine = sound_list_lines(files.read("card/sounds.cfg")).at(0);
  EXPECT_TRUE(cliLine.ends_with(" 200 100")) << cliLine;

  const QLocale before;
  for (const char* locale : {"en_US", "de_DE", "ja_JP", "C"}) {
    SCOPED_TRACE(locale);
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    GuiFixture g;
    g.start(path);
    EXPECT_EQ(sound_list_line(g.project().slot(1)), cliLine);
  }
  QLocale::setDefault(before);
}

std::string printout_text(const Project& project, const LanguageTable& texts) {
  std::string text;
  for (const PrintLine& line : assignment_printout(project, texts, "1.1.2027")) {
    for (const PrintPiece& piece : line.pieces) text += piece.text + "|";
    text += "\n";
  }
  return text;
}

// The example opened and saved in the window is the file the command line writes, and both
// print the same lines; so is a copy whose headlight (not a generic output) carries a remark,
// which neither keeps.
TEST(SameAnswer, TheWindowsLoadIsTheModelsLoad) {
  TempFolder copy;
  std::filesystem::copy(std::filesystem::path(SONARIK_EXAMPLE).parent_path(), copy.path(),
                        std::filesystem::copy_options::recursive);
  std::string shipped;
  ASSERT_TRUE(read_file_bytes(SONARIK_EXAMPLE, shipped));
  const std::string remarked =
      replace_all(shipped, "\r\nAusgang 00=\r\n", "\r\nAusgang 00=Scheinwerfer\r\n");
  ASSERT_NE(remarked, shipped);
  copy.write("remarked.qtx", remarked);

  for (const std::string& project : {copy.file("truck.qtx"), copy.file("remarked.qtx")}) {
    SCOPED_TRACE(project);
    GuiFixture g;
    g.start(project);
    ASSERT_EQ(g.project().filePath, project);
    g.chosenFiles = {copy.file("window.qtx")};
    g.trigger("mnu_datei_speichernunter");
    const testing::ProgramRun resave =
        run_program(SONARIK_CLI, "resave " + project + " " + copy.file("cli.qtx"));
    ASSERT_EQ(resave.exitCode, 0) << resave.out;
    const std::string windowBytes = copy.read("window.qtx");
    ASSERT_FALSE(windowBytes.empty());
    EXPECT_EQ(windowBytes, copy.read("cli.qtx"));

    TestSession t;
    Project loaded;
    ASSERT_TRUE(load_project(loaded, t.session, project));
    loaded.filePath = g.project().filePath;  // the window's copy was saved under another name
    EXPECT_EQ(printout_text(g.project(), t.texts), printout_text(loaded, t.texts));
    EXPECT_EQ(loaded.outputRemarks[0], "");
  }

  // The example is consistent with the rule: no remark of it is lost on the way.
  TestSession t;
  Project loaded;
  ASSERT_TRUE(load_project(loaded, t.session, SONARIK_EXAMPLE));
  const Profile file = Profile::parse(shipped);
  for (int i = 0; i < kOutputCount; ++i)
    EXPECT_EQ(loaded.outputRemarks[static_cast<size_t>(i)],
              cp1252_to_utf8(file.value("Ausgangs-Bemerkung", "Ausgang " + zero_pad(i, 2))))
        << i;
}

}  // namespace
}  // namespace sonarik
