// The printed overview of what each stick position, switch and output does: a list of lines
// with their pieces placed in millimetres, so any renderer (printer, PDF, preview) shows the
// same page and tests read it without a printer.
#pragma once

#include <string>
#include <vector>

namespace sonarik {

class LanguageTable;
struct Project;

struct PrintPiece {
  std::string text;
  double xMm = 15;
  bool bold = false;
  bool underline = false;
};

// One printed line; a line without pieces is an empty line.
struct PrintLine {
  std::vector<PrintPiece> pieces;
};

// Column positions of the printout, in millimetres from the page's left edge.
inline constexpr double kPrintLeftMm = 15;
inline constexpr double kPrintDateMm = 155;
inline constexpr double kPrintNameMm = 80;
inline constexpr double kPrintMemoryMm = 50;
inline constexpr double kPrintRemarkMm = 140;
inline constexpr double kPrintTopMm = 10;

// The whole printout of `project`: header (with `dateText`, the day in the user's short date
// format), the channels and multiswitches in use, the EKMFA rows when that input is on, the
// assigned multi-functions, the outputs and the notes.
std::vector<PrintLine> assignment_printout(const Project& project, const LanguageTable& texts,
                                           const std::string& dateText);

}  // namespace sonarik
