#include "image/assignment_printout.h"

#include <sstream>

#include "core/cv_blocks.h"
#include "core/language_table.h"
#include "core/project.h"
#include "core/text.h"
#include "core/version.h"
#include "image/chooser_rules.h"
#include "image/config_page_rules.h"
#include "image/function_catalogue.h"
#include "image/output_types.h"
#include "image/picker_settings.h"
#include "image/sequence_editing.h"

namespace sonarik {
namespace {

class Printout {
 public:
  Printout(const Project& project, const LanguageTable& texts) : project_(project), texts_(texts) {}

  const std::string& text(int n) const { return texts_.text(n); }
  const CvSettings& cv() const { return project_.cv; }
  const LanguageTable& texts() const { return texts_; }

  std::string function_name(int picker) const {
    return funktion_2_cmb(project_, texts_, picker_function(project_.cv, picker));
  }

  void line(std::vector<PrintPiece> pieces) { lines_.push_back({std::move(pieces)}); }
  void empty_line() { lines_.push_back({}); }
  // A section starts with an empty line and its title in bold underlined.
  void heading(std::string title) {
    empty_line();
    line({{std::move(title), kPrintLeftMm, true, true}});
  }
  // A caption at the left margin and a picker's function in the name column.
  void assignment(std::string caption, int picker) {
    line({{std::move(caption)}, {function_name(picker), kPrintNameMm}});
  }

  std::vector<PrintLine> take() { return std::move(lines_); }

 private:
  const Project& project_;
  const LanguageTable& texts_;
  std::vector<PrintLine> lines_;
};

void header(Printout& out, const Project& project, const std::string& dateText) {
  out.line({{std::string(kVersionText), kPrintLeftMm, true}, {dateText, kPrintDateMm, true}});
  out.empty_line();
  out.line({{out.text(444) + " " + project.filePath, kPrintLeftMm, true}});
}

void channel(Printout& out, int c) {
  static constexpr const char* kPositions[] = {" A ", " B ", " C ", " D "};
  out.heading(out.text(95) + std::to_string(c));
  for (int k = 0; k < kFunctionsPerChannel; ++k) {
    const int column = 343 + k / 4;
    const int kind = k < 4 ? 352 : 346;
    out.assignment(out.text(column) + kPositions[k % 4] + out.text(kind) + ":",
                   channel_first_picker(c) + k);
  }
}

void channels(Printout& out) {
  const CvSettings& cv = out.cv();
  if (!cv.bit(5, 4) && !cv.bit(5, 1)) channel(out, 3);
  if (!cv.bit(8, 3)) channel(out, 4);
  channel(out, 5);
  channel(out, 6);
  if (extra_channels(cv))
    for (int c = 7; c <= 16; ++c) channel(out, c);
}

// Only the positions the decoder type has are listed; a memory position is marked.
void multiswitch(Printout& out, int number, int firstPicker, int typeCv, int channelNumber) {
  // Text 38 ends in a blank where the frame caption puts the number straight behind it.
  out.heading(out.text(225) + " " + trim(out.text(38)) + " " + std::to_string(number) + " (" +
              out.text(214) + "#" + std::to_string(channelNumber) + ")");
  const int shown = multiswitch_pictures(out.cv().integer(typeCv));
  for (int m = 0; m < shown && m < kMultiswitchPositions; ++m) {
    const int picker = firstPicker + m;
    std::vector<PrintPiece> pieces{{multiswitch_position_label(out.texts(), m)}};
    const auto memory = memory_box_bit(picker);
    if (memory && out.cv().bit(memory->cv, memory->bit))
      pieces.push_back({out.text(346), kPrintMemoryMm});
    pieces.push_back({out.function_name(picker), kPrintNameMm});
    out.line(std::move(pieces));
  }
}

void ekmfa(Printout& out) {
  out.heading(out.text(359) + " (" + out.text(214) + "#3)");
  for (int k = 0; k < kEkmfaRows; ++k) {
    if (k == kEkmfaRows / 2) out.empty_line();
    out.assignment(ekmfa_row_label(out.texts(), k), kFirstEkmfaPicker + k);
  }
}

// A multi-function without any function on its three pickers is not in use.
void multi_functions(Printout& out) {
  for (int n = 1; n <= kMultiFunctionCount; ++n) {
    const int first = kFirstMultiFunctionPicker + kPickersPerMultiFunction * (n - 1);
    bool used = false;
    for (int f = 0; f < kPickersPerMultiFunction; ++f)
      used = used || picker_function(out.cv(), first + f) != 0;
    if (!used) continue;
    out.heading(out.text(606) + " " + std::to_string(n));
    for (int f = 0; f < kPickersPerMultiFunction; ++f)
      out.assignment(out.text(607) + " " + std::to_string(f + 1) + ":", first + f);
  }
}

void outputs(Printout& out, const Project& project, const LanguageTable& texts) {
  out.heading(out.text(223));
  for (int j = 0; j < kOutputCount; ++j) {
    std::vector<PrintPiece> pieces{
        {output_column_heading(j + 1, texts) + ":"},
        {ausgang_2_cmb(texts, output_type_of(project, j)), kPrintNameMm}};
    if (!project.outputRemarks[j].empty())
      pieces.push_back({project.outputRemarks[j], kPrintRemarkMm});
    out.line(std::move(pieces));
  }
}

void notes(Printout& out, const std::string& text) {
  if (text.empty()) return;
  out.heading(out.text(21));
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.line({{line}});
  }
}

}  // namespace

std::vector<PrintLine> assignment_printout(const Project& project, const LanguageTable& texts,
                                           const std::string& dateText) {
  Printout out(project, texts);
  header(out, project, dateText);
  channels(out);
  if (project.cv.bit(5, 4)) multiswitch(out, 1, kFirstMultiswitch1Picker, kMultiswitch1TypeCv, 3);
  if (project.cv.bit(8, 3)) multiswitch(out, 2, kFirstMultiswitch2Picker, kMultiswitch2TypeCv, 4);
  if (project.cv.bit(5, 1)) ekmfa(out);
  multi_functions(out);
  outputs(out, project, texts);
  notes(out, project.notes);
  return out.take();
}

}  // namespace sonarik
