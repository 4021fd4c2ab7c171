#include "image/assignment_printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cv_blocks.h"
#include "core/language_table.h"
#include "core/project.h"
#include "image/chooser_rules.h"
#include "image/picker_settings.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik {
namespace {

// A line as "x:text" pieces joined by "|", bold and underline as "*" and "_".
std::string show(const PrintLine& line) {
  std::string out;
  for (const PrintPiece& p : line.pieces) {
    if (!out.empty()) out += "|";
    out += std::to_string(static_cast<int>(p.xMm)) + ":" + (p.bold ? "*" : "") +
           (p.underline ? "_" : "") + p.text;
  }
  return out;
}

class Printout : public ::testing::Test {
 protected:
  Printout() {
    // Every input that adds or removes a section starts switched off.
    for (auto [cv, bit] :
         std::vector<std::pair<int, int>>{{5, 1}, {5, 4}, {8, 3}, {476, 1}, {476, 2}, {477, 5}})
      project.cv.set_bit(cv, bit, false);
    for (int n = 0; n < kMultiFunctionCount * kPickersPerMultiFunction; ++n)
      set_picker_function(project.cv, kFirstMultiFunctionPicker + n, 0);
    project.notes.clear();
    project.filePath = "/home/u/truck.qtx";
  }

  std::vector<PrintLine> print() const { return assignment_printout(project, texts, "13.12.2026"); }

  // The section titles in print order.
  std::vector<std::string> headings() const {
    std::vector<std::string> out;
    for (const PrintLine& line : print())
      if (line.pieces.size() == 1 && line.pieces[0].underline) out.push_back(line.pieces[0].text);
    return out;
  }

  // The lines after the heading `title` up to the next empty line.
  std::vector<std::string> section(const std::string& title) const {
    const auto lines = print();
    std::vector<std::string> out;
    bool inside = false;
    for (const PrintLine& line : lines) {
      if (inside && line.pieces.empty()) break;
      if (inside) out.push_back(show(line));
      if (line.pieces.size() == 1 && line.pieces[0].text == title) inside = true;
    }
    return out;
  }

  LanguageTable texts = LanguageTable::numbered();
  Project project = testing::new_project();
};

TEST_F(Printout, HeaderIsBoldAndStartsThePage) {
  const auto lines = print();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(show(lines[0]), "15:*QTX-1 Sonarik V1.40a|155:*13.12.2026");
  EXPECT_TRUE(lines[1].pieces.empty());
  EXPECT_EQ(show(lines[2]), "15:*<444> /home/u/truck.qtx");
}

TEST_F(Printout, InputsDecideWhichSectionsArePrinted) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> on;
    std::vector<std::string> headings;
  };
  const std::string ms1 = "<225> <38> 1 (<214>#3)";
  const std::string ms2 = "<225> <38> 2 (<214>#4)";
  const std::string ekmfa = "<359> (<214>#3)";
  std::vector<std::string> manyChannels = {"<95>3", "<95>4"};
  for (int c = 5; c <= 16; ++c) manyChannels.push_back("<95>" + std::to_string(c));
  manyChannels.push_back("<223>");
  const std::vector<Case> cases = {
      {"all off", {}, {"<95>3", "<95>4", "<95>5", "<95>6", "<223>"}},
      {"multiswitch 1", {{5, 4}}, {"<95>4", "<95>5", "<95>6", ms1, "<223>"}},
      {"multiswitch 2", {{8, 3}}, {"<95>3", "<95>5", "<95>6", ms2, "<223>"}},
      {"EKMFA", {{5, 1}}, {"<95>4", "<95>5", "<95>6", ekmfa, "<223>"}},
      {"both multiswitches and EKMFA",
       {{5, 4}, {8, 3}, {5, 1}},
       {"<95>5", "<95>6", ms1, ms2, ekmfa, "<223>"}},
      {"serial bus", {{476, 1}}, manyChannels},
      {"other serial bus", {{477, 5}}, manyChannels},
  };
  for (const Case& c : cases) {
    Project saved = project;
    for (auto [cv, bit] : c.on) project.cv.set_bit(cv, bit, true);
    EXPECT_EQ(headings(), c.headings) << c.name;
    project = saved;
  }
}

TEST_F(Printout, ChannelRowsNameColumnPositionAndPicker) {
  set_picker_function(project.cv, channel_first_picker(5) + 5, 43);
  const auto rows = section("<95>5");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], "15:<343> A <352>:|80:-");
  EXPECT_EQ(rows[5], "15:<344> B <346>:|80:<425>1");
  EXPECT_EQ(rows[11], "15:<345> D <346>:|80:-");
}

TEST_F(Printout, MultiswitchListsTheTypesPositionsAndMarksMemory) {
  project.cv.set_bit(5, 4, true);
  project.cv.set(90, 5);   // a twelve-way decoder
  texts.set(38, "<38> ");  // as in the language files, where the frame caption adds the number
  const auto memory = memory_box_bit(kFirstMultiswitch1Picker + 1);
  ASSERT_TRUE(memory);
  project.cv.set_bit(memory->cv, memory->bit, true);
  const auto rows = section("<225> <38> 1 (<214>#3)");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], "15:<122> 1 <123>:|80:-");
  EXPECT_EQ(rows[1], "15:<122> 1 <124>:|50:<346>|80:-");
}

TEST_F(Printout, EkmfaHasThirtyRowsWithAGapAfterTheFifteenth) {
  project.cv.set_bit(5, 1, true);
  const auto first = section("<359> (<214>#3)");
  ASSERT_EQ(first.size(), 15u);
  EXPECT_EQ(first[0], "15:1<360>A:|80:-");
  const auto lines = print();
  size_t at = 0;
  while (at < lines.size() && show(lines[at]) != "15:*_<359> (<214>#3)") ++at;
  ASSERT_LT(at + 17, lines.size());
  EXPECT_TRUE(lines[at + 16].pieces.empty());
  EXPECT_EQ(show(lines[at + 17]), "15:1<360>D:|80:-");
}

TEST_F(Printout, MultiFunctionWithOnePickerPrintsAllThreeRows) {
  set_picker_function(project.cv, kFirstMultiFunctionPicker + kPickersPerMultiFunction + 1, 43);
  EXPECT_EQ(headings(),
            (std::vector<std::string>{"<95>3", "<95>4", "<95>5", "<95>6", "<606> 2", "<223>"}));
  EXPECT_EQ(
      section("<606> 2"),
      (std::vector<std::string>{"15:<607> 1:|80:-", "15:<607> 2:|80:<425>1", "15:<607> 3:|80:-"}));
}

TEST_F(Printout, OutputRemarkGoesToItsOwnColumn) {
  project.outputRemarks[0] = "Headlights";
  const auto rows = section("<223>");
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0].substr(0, 12), "15:<51> 1:|8");
  EXPECT_NE(rows[0].find("|140:Headlights"), std::string::npos);
  EXPECT_EQ(rows[1].find("|140:"), std::string::npos);
  EXPECT_EQ(rows[15].substr(0, 13), "15:<51> 16:|8");
}

TEST_F(Printout, NotesPrintLineByLineAndOnlyWhenPresent) {
  EXPECT_EQ(headings().back(), "<223>");
  project.notes = "first\r\nsecond\r\n\r\nlast";
  EXPECT_EQ(headings().back(), "<21>");
  const auto lines = print();
  std::vector<std::string> tail;
  for (size_t i = lines.size() - 4; i < lines.size(); ++i) tail.push_back(show(lines[i]));
  EXPECT_EQ(tail, (std::vector<std::string>{"15:first", "15:second", "15:", "15:last"}));
}

}  // namespace
}  // namespace sonarik
