// The function assignment printout written as a PDF file, without a display.
#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string>

#include "cli/cli_program.h"
#include "core/project_io.h"
#include "image/assignment_printout.h"
#include "platform/printout_renderer.h"

namespace sonarik {
namespace {

// Fonts and the PDF printer need a GUI application; the offscreen platform needs no display.
std::unique_ptr<QGuiApplication> gui_application() {
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "sonarik-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

bool print_pdf(CliProgram& p, const std::string& projectPath) {
  const std::string out = p.options.option("pdf");
  if (out.empty()) {
    std::cerr << "print: --pdf OUT.pdf is missing\n";
    return false;
  }
  if (!output_is_not_input(absolute_path(out), {absolute_path(projectPath)}, "print") ||
      !load_project(p.project, p.session, absolute_path(projectPath)))
    return false;
  const auto application = gui_application();
  const auto lines = assignment_printout(p.project, p.texts, print_date_text());
  if (const std::error_code error = print_to_pdf(lines, absolute_path(out))) {
    std::cerr << "print: cannot write " << out << ": " << error.message() << '\n';
    return false;
  }
  return true;
}

}  // namespace

std::vector<CliCommand> print_cli_commands() {
  return {{"print",
           1,
           1,
           "print PROJECT --pdf OUT.pdf  the function assignment printout as PDF",
           [](CliProgram& p, const auto& a) { return print_pdf(p, a[0]); },
           {"pdf"}}};
}

}  // namespace sonarik
