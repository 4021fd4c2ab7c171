// `sonarik-cli print --pdf`: the example project's printout read back from the PDF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

TEST(PrintCli, ThePdfOfTheExampleHoldsTheSectionsInOrder) {
  TempFolder home;
  const std::string pdf = home.file("truck.pdf");
  const testing::ProgramRun print = testing::run_program(
      SONARIK_CLI,
      "--home " + home.path() + " --lang English print " SONARIK_EXAMPLE " --pdf " + pdf);
  ASSERT_EQ(print.exitCode, 0) << print.out;
  const std::string text = testing::run_program("pdftotext", "-layout " + pdf + " -").out;
  size_t at = 0;
  for (const char* part :
       {"QTX-1 Sonarik V1.40a", "Project: " SONARIK_EXAMPLE, "Proportional channel #3",
        "In position A (momentary):", "horn_loop.wav", "Proportional channel #4",
        "Proportional channel #5", "Proportional channel #6", "Outputs",
        "Output 1:", "Output 7:", "Rundumleuchte Dach", "Output 16:", "Notes", "Beispielprojekt"}) {
    const size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " after offset " << at << "\n" << text;
    at = found;
  }
  EXPECT_EQ(text.find("QTX-1 Sonarik V1.40a", 1), std::string::npos);
  EXPECT_EQ(text.find("Multi-function"), std::string::npos);
}

TEST(PrintCli, WithoutAPdfTargetItRefuses) {
  TempFolder home;
  const testing::ProgramRun print =
      testing::run_program(SONARIK_CLI, "--home " + home.path() + " print " SONARIK_EXAMPLE);
  EXPECT_NE(print.exitCode, 0);
  EXPECT_NE(print.out.find("--pdf"), std::string::npos) << print.out;
}

}  // namespace
}  // namespace sonarik
