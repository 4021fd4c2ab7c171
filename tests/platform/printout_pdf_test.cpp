// The printout rendered into a PDF file and read back as text, as a user would see the pages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "image/assignment_printout.h"
#include "platform/printout_renderer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

// The PDF's pages as text, in reading order.
std::vector<std::string> pdf_pages(const std::string& pdf) {
  const testing::ProgramRun run = testing::run_program("pdftotext", "'" + pdf + "' -");
  std::vector<std::string> pages;
  size_t from = 0;
  for (size_t at; (at = run.out.find('\f', from)) != std::string::npos; from = at + 1)
    pages.push_back(run.out.substr(from, at - from));
  return pages;
}

TEST(PrintoutPdf, ALongPrintoutContinuesOnNewPagesWithoutRepeatingTheHeader) {
  std::vector<PrintLine> lines = {
      {{{"HEADER LINE", kPrintLeftMm, true}, {"DATE", kPrintDateMm, true}}}};
  for (int n = 1; n <= 150; ++n)
    lines.push_back({{{"row" + std::to_string(n) + ":"}, {"name", kPrintNameMm}}});
  TempFolder folder;
  ASSERT_EQ(print_to_pdf(lines, folder.file("long.pdf")), std::error_code());
  const auto pages = pdf_pages(folder.file("long.pdf"));
  ASSERT_GE(pages.size(), 3u);
  size_t headers = 0;
  int last = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    for (size_t at = 0; (at = pages[p].find("HEADER LINE", at)) != std::string::npos; ++at)
      ++headers;
    // Every row is on exactly one page, in order.
    for (size_t at = 0; (at = pages[p].find("row", at)) != std::string::npos; at += 3) {
      const int n = std::stoi(pages[p].substr(at + 3));
      EXPECT_EQ(n, last + 1) << "page " << p + 1;
      last = n;
    }
  }
  EXPECT_EQ(headers, 1u);
  EXPECT_EQ(last, 150);
}

TEST(PrintoutPdf, ALongNoteWrapsAtTheRightMarginAndKeepsEveryWord) {
  std::string note;
  for (int n = 1; n <= 60; ++n) note += "word" + std::to_string(n) + " ";
  TempFolder folder;
  ASSERT_EQ(print_to_pdf({{{{note}}}}, folder.file("note.pdf")), std::error_code());
  const auto pages = pdf_pages(folder.file("note.pdf"));
  ASSERT_EQ(pages.size(), 1u);
  size_t rows = 0;
  for (char c : pages[0]) rows += c == '\n';
  EXPECT_GE(rows, 3u);
  std::istringstream read(pages[0]);
  std::vector<std::string> words, expected;
  for (std::string word; read >> word;) words.push_back(word);
  for (int n = 1; n <= 60; ++n) expected.push_back("word" + std::to_string(n));
  EXPECT_EQ(words, expected);
}

TEST(PrintoutPdf, AnUnwritableTargetIsAFailure) {
  EXPECT_TRUE(print_to_pdf({{{{"x"}}}}, "/nonexistent-folder/out.pdf"));
}

}  // namespace
}  // namespace sonarik
