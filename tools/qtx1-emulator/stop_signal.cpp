#include "tools/qtx1-emulator/stop_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sonarik::emulator {
namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_requested = 0;

extern "C" void on_stop_signal(int) {
  int savedErrno = errno;
  g_requested = 1;
  char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

void StopSignal::install() {
  if (::pipe(g_pipe) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  for (int fd : g_pipe) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  // The program may close its end of our stdout early; that must not end the emulator.
  ::signal(SIGPIPE, SIG_IGN);
}

int StopSignal::fd() {
  return g_pipe[0];
}

bool StopSignal::requested() {
  return g_requested != 0;
}

}  // namespace sonarik::emulator
