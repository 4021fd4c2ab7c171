// `set` and `get` run as a script runs them: the window's checks and rules, refusals that leave
// the file alone, and the settings named by CV or by control.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cv_catalogue.h"
#include "core/file_io.h"
#include "core/profile.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

struct SettingCli : ::testing::Test {
  TempFolder home;
  std::string project = home.file("p.qtx");

  SettingCli() { EXPECT_EQ(cli("new " + project).exitCode, 0); }

  testing::ProgramRun cli(const std::string& arguments) {
    return testing::run_program(SONARIK_CLI,
                                "--home " + home.path() + " --lang English " + arguments);
  }
  std::string bytes(const std::string& path) {
    std::string content;
    EXPECT_TRUE(read_file_bytes(path, content)) << path;
    return content;
  }
};

TEST_F(SettingCli, SetThenGetShowsTheValueAsTheFieldDoes) {
  ASSERT_EQ(cli("set " + project + " CV213=7.5 CV212=6,6").exitCode, 0);
  const testing::ProgramRun get = cli("get " + project + " CV213 CV212");
  EXPECT_EQ(get.exitCode, 0);
  EXPECT_NE(get.out.find("CV213=7,5\nCV212=6,6\n"), std::string::npos) << get.out;
  const testing::ProgramRun json = cli("--json get " + project + " CV213 CV5.4");
  EXPECT_NE(json.out.find("{\"CV213\":\"7,5\",\"CV5.4\":\"0\"}"), std::string::npos) << json.out;
}

TEST_F(SettingCli, RefusedValueLeavesTheFileAsItWas) {
  const std::string before = bytes(project);
  struct Case {
    std::string setting;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{{"CV213=3,0", "4,5 - 18,0"},
                                         {"CV216=99", "0 - 6"},
                                         {"CV5=1", "CV5.0"},
                                         {"CV5.4=maybe", "CV5.4=maybe"},
                                         {"CV9999=1", "CV9999"},
                                         // the diagrams' points keep the diagrams' limits
                                         {"CV789=101", "0 - 100"},
                                         {"CV16=0", "CV16: "},
                                         // a table the window draws has no field to type in
                                         {"CV44=3", "it can be read, not set: CV44"}}) {
    // A good edit before the refused one is not saved either.
    const testing::ProgramRun run = cli("set " + project + " CV10=7 " + c.setting);
    EXPECT_NE(run.exitCode, 0) << c.setting;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.setting << "\n" << run.out;
    EXPECT_EQ(bytes(project), before) << c.setting;
  }
}

// Every key of the file can be read, also those no single control shows; those read as stored.
TEST_F(SettingCli, GetReadsEveryKeyOfTheFile) {
  std::string keys;
  int count = 0;
  const std::string text = bytes(project);
  const size_t end = text.find("\r\n[", text.find("[CV]\r\n"));
  for (size_t at = text.find("[CV]\r\n") + 6; at < end; at = text.find("\r\n", at) + 2, ++count)
    keys += " " + text.substr(at, text.find('=', at) - at);
  EXPECT_EQ(count, static_cast<int>(cv_catalogue().size()));
  const testing::ProgramRun all = cli("get " + project + keys);
  EXPECT_EQ(all.exitCode, 0) << all.out;
  EXPECT_EQ(static_cast<int>(std::count(all.out.begin(), all.out.end(), '\n')), count) << all.out;

  ASSERT_EQ(cli("set " + project + " CV5.0=1 CV5.3=1").exitCode, 0);
  const std::string after = bytes(project);
  const testing::ProgramRun some =
      cli("get " + project + " CV005 CV5.3 CV5.4 CV044 CV728 CV100 CV199");
  EXPECT_EQ(some.exitCode, 0) << some.out;
  const Profile stored = Profile::parse(after);
  EXPECT_EQ(some.out, "CV005=" + stored.value("CV", "CV005") + "\nCV5.3=1\nCV5.4=0\nCV044=" +
                          stored.value("CV", "CV044") + "\nCV728=" + stored.value("CV", "CV728") +
                          "\nCV100=" + stored.value("CV", "CV100") +
                          "\nCV199=" + stored.value("CV", "CV199") + "\n");
}

TEST_F(SettingCli, JsonSaysWhatWasRefused) {
  const testing::ProgramRun run = cli("--json set " + project + " CV213=3");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.out.find("{\"accepted\":false,\"setting\":\"CV213\",\"message\":\"Please enter a "
                         "value in the range 4,5 - 18,0.\"}"),
            std::string::npos)
      << run.out;
}

TEST_F(SettingCli, VerboseListsWhatTheRulesChanged) {
  ASSERT_EQ(cli("set " + project + " CV5.1=on").exitCode, 0);
  const testing::ProgramRun run = cli("--verbose set " + project + " CV216=3 cmb_akku=15");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const char* line :
       {"CV5.1=0   (chk_cv005(1))", "CV213=7,5   (txt_cv(213))", "CV212=6,6   (txt_cv(212))"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  // A second forward stage shares the stick travel out among the boundaries.
  const testing::ProgramRun stages = cli("--verbose set " + project + " CV14=1");
  EXPECT_NE(stages.out.find("CV16=191   (dia_cv(16))"), std::string::npos) << stages.out;
}

TEST_F(SettingCli, CvNamesAndControlNamesTakeTheSamePath) {
  const std::string byControl = home.file("control.qtx");
  const std::string byCv = home.file("cv.qtx");
  ASSERT_EQ(
      cli("set " + project + " --out " + byControl +
          " 'chk_cv005(4)=1' 'cmb_servo_direkt(3)=6' 'opt_cv_473(4)=1' cmb_akku=3 'txt_cv(110)=20'")
          .exitCode,
      0);
  ASSERT_EQ(cli("set " + project + " --out " + byCv + " CV5.4=on CV323=6 CV473.4=1 CV48=3 CV110=20")
                .exitCode,
            0);
  EXPECT_EQ(bytes(byControl), bytes(byCv));
  const testing::ProgramRun get = cli("get " + byCv + " CV5.4 CV8.3 CV323 CV212 CV110 CV111");
  EXPECT_NE(get.out.find("CV5.4=1\nCV8.3=0\nCV323=6\nCV212=12,8\nCV110=20\nCV111=250\n"),
            std::string::npos)
      << get.out;
}

}  // namespace
}  // namespace sonarik
