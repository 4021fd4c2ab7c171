// Runs a program as a script would: stdin closed, stderr merged into the captured output.
#pragma once

#include <string>

namespace sonarik::testing {

struct ProgramRun {
  int exitCode;  // -1 when the program did not end normally
  std::string out;
};

ProgramRun run_program(const std::string& program, const std::string& arguments);

}  // namespace sonarik::testing
