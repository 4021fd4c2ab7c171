// sonarik-cli run as a script would run it: stdin closed, exit codes and output checked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

testing::ProgramRun cli(const std::string& arguments) {
  return testing::run_program(SONARIK_CLI, arguments);
}

TEST(Cli, NewThenDumpShowsTheNewProjectValues) {
  TempFolder home;
  const std::string project = home.file("new.qtx");
  ASSERT_EQ(cli("--home " + home.path() + " --decimal-mark , new " + project).exitCode, 0);
  const testing::ProgramRun dump = cli("--home " + home.path() + " dump " + project);
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  for (const char* part :
       {"\"fileVersionNumber\":140", "\"CV126\":7539", "\"CV082\":142.5", "\"CV096\":1.5",
        "\"CV162\":50", "\"description\":\"Anlassgeräusch Kaltstart\"",
        "[\"1,500 ms\",\"1,500 ms\",\"0,1 s\",\"0,1 s\"]"})
    EXPECT_NE(dump.out.find(part), std::string::npos) << part;
}

TEST(Cli, ResaveOfTheExampleKeepsItsContent) {
  TempFolder home;
  const testing::ProgramRun first = cli("--home " + home.path() + " dump " SONARIK_EXAMPLE);
  ASSERT_EQ(first.exitCode, 0) << first.out;
  ASSERT_EQ(cli("--home " + home.path() + " resave " SONARIK_EXAMPLE " " + home.file("copy.qtx"))
                .exitCode,
            0);
  const testing::ProgramRun second =
      cli("--home " + home.path() + " dump " + home.file("copy.qtx"));
  auto slotsAndSettings = [](const std::string& json) {
    return json.substr(json.find("\"slots\""));
  };
  // The sounds stay where they are, named with their full paths in the copy.
  EXPECT_EQ(slotsAndSettings(second.out), slotsAndSettings(first.out));
}

// Scripts and the man page generator read these two on stdout with a zero exit code.
TEST(Cli, VersionAndHelpAnswerOnStdout) {
  struct Case {
    std::string arguments;
    std::string part;
  };
  TempFolder folder;
  for (const Case& c : {Case{"--version", "sonarik-cli 1."}, Case{"--help", "\n  dump PROJECT"}}) {
    EXPECT_EQ(cli(c.arguments + " >" + folder.file("out")).exitCode, 0) << c.arguments;
    const std::string out = folder.read("out");
    EXPECT_NE(out.find(c.part), std::string::npos) << out;
  }
}

TEST(Cli, FailuresAndMisuseGiveNonZeroExitCodes) {
  TempFolder home;
  struct Case {
    std::string arguments;
    int exitCode;
  };
  for (const Case& c :
       {Case{"", 2}, Case{"frobnicate x", 2}, Case{"dump", 2},
        Case{"--decimal-mark ';' new x.qtx", 2}, Case{"dump " + home.file("missing.qtx"), 1},
        Case{"new /nonexistent-folder/x.qtx", 1}}) {
    EXPECT_EQ(cli("--home " + home.path() + " " + c.arguments).exitCode, c.exitCode) << c.arguments;
  }
}

}  // namespace
}  // namespace sonarik
