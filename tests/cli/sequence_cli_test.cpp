// sonarik-cli seq: sequence text files of a project, run as a script would run them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

testing::ProgramRun cli(const TempFolder& home, const std::string& arguments) {
  return testing::run_program(SONARIK_CLI,
                              "--home " + home.path() + " --decimal-mark , " + arguments);
}

TEST(CliSeq, ExportOfANewProjectsSequences) {
  TempFolder home;
  const std::string project = home.file("p.qtx");
  ASSERT_EQ(cli(home, "new " + project).exitCode, 0);

  const testing::ProgramRun output =
      cli(home, "seq export " + project + " --kind output --index 8 " + home.file("o.a_seq"));
  ASSERT_EQ(output.exitCode, 0) << output.out;
  const std::string a = home.read("o.a_seq");
  EXPECT_EQ(a.substr(0, 10), "10\t1\t10\t\r\n");
  std::string steps;
  for (int s = 1; s <= 10; ++s) steps += "0,01 s\t\r";
  EXPECT_TRUE(a.ends_with("\t\r" + steps)) << a;  // no output takes part: only the durations

  ASSERT_EQ(
      cli(home, "seq export " + project + " --index 2 --kind servo " + home.file("s")).exitCode, 0);
  std::string servo = "10\t1\t0\t1\t\r\n";
  for (int s = 1; s <= 10; ++s) servo += "1,500 ms\t0,1 s\t\r";
  EXPECT_EQ(home.read("s"), servo);
}

TEST(CliSeq, ImportSavesToTheOutProjectAndLeavesTheSource) {
  TempFolder home;
  const std::string project = home.file("p.qtx");
  ASSERT_EQ(cli(home, "new " + project).exitCode, 0);
  const std::string original = home.read("p.qtx");
  const std::string file = "3\t2\t3\t6\t\r\n12\t1\t19\t\r0\t0\t1\t\r172\t1\t249\t\r";
  home.write("in.f_seq", file);

  const testing::ProgramRun import =
      cli(home, "seq import " + project + " --kind function --index 2 " + home.file("in.f_seq") +
                    " --out " + home.file("q.qtx"));
  ASSERT_EQ(import.exitCode, 0) << import.out;
  EXPECT_EQ(home.read("p.qtx"), original);
  ASSERT_EQ(cli(home, "seq export " + home.file("q.qtx") + " --kind function --index 2 " +
                          home.file("back.f_seq"))
                .exitCode,
            0);
  EXPECT_EQ(home.read("back.f_seq"), file);

  // Without --out the project itself is saved.
  ASSERT_EQ(
      cli(home, "seq import " + project + " --kind function --index 5 " + home.file("in.f_seq"))
          .exitCode,
      0);
  EXPECT_NE(home.read("p.qtx"), original);
  EXPECT_NE(
      home.read("p.qtx").find("[F_SEQ 05]\r\nSTEPS=3\r\nLOOP_START=2\r\nLOOP_STOP=3\r\nOPTION=6"),
      std::string::npos);
}

TEST(CliSeq, RefusedImportAndMisuseFail) {
  TempFolder home;
  const std::string project = home.file("p.qtx");
  ASSERT_EQ(cli(home, "new " + project).exitCode, 0);
  const std::string original = home.read("p.qtx");
  home.write("bad.s_seq", "3\t1\t0\t1\t\r\n1,500 ms\t0,1 s\t\r");

  const testing::ProgramRun refused =
      cli(home, "seq import " + project + " --kind servo --index 1 " + home.file("bad.s_seq"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find("line 3: missing"), std::string::npos) << refused.out;
  EXPECT_EQ(home.read("p.qtx"), original);

  for (const std::string& misuse :
       {"seq export " + project + " --kind lights --index 1 " + home.file("x"),
        "seq export " + project + " --kind servo --index 3 " + home.file("x"),
        "seq export " + project + " --kind output --index 1x " + home.file("x"),
        "seq export " + project + " --kind output " + home.file("x"),
        "seq copy " + project + " --kind output --index 1 " + home.file("x")}) {
    const testing::ProgramRun run = cli(home, misuse);
    EXPECT_EQ(run.exitCode, 1) << misuse << "\n" << run.out;
  }
  EXPECT_FALSE(home.exists("x"));
  EXPECT_EQ(cli(home, "seq export " + project).exitCode, 2);  // too few words: usage
}

}  // namespace
}  // namespace sonarik
