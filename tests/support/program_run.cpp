#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace sonarik::testing {

ProgramRun run_program(const std::string& program, const std::string& arguments) {
  const std::string command = program + " " + arguments + " </dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, {}};
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace sonarik::testing
