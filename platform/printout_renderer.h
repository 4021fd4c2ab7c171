// Puts the printout's lines on a QPrinter (a printer, a PDF file or a preview), in millimetres
// from the page's top left corner.
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "image/assignment_printout.h"

class QPrinter;

namespace sonarik {

// Lines that pass the page's bottom continue at the top of a new page; the header is printed
// once. Returns false when the printer could not be started.
bool render_printout(QPrinter& printer, const std::vector<PrintLine>& lines);

// Writes the printout as a PDF file at `path` (A4) through the atomic writer: either the whole
// new file is there or the old one stays. The error says why it could not be written.
std::error_code print_to_pdf(const std::vector<PrintLine>& lines, const std::string& path);

// Today's date in the user's short date format, for the printout's header.
std::string print_date_text();

}  // namespace sonarik
