#include "tests/support/emulator_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "core/paths.h"

namespace sonarik::testing {
namespace {

// Generous bounds: a loaded CI machine may be slow to start a process, and a healthy emulator
// answers a stop at once.
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr int kStopLimitMs = 10000;

using Clock = std::chrono::steady_clock;

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(left, 0));
}

int exit_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

EmulatorProcess::EmulatorProcess(std::vector<std::string> args) {
  auto card = std::find(args.begin(), args.end(), "--card");
  if (card != args.end() && card + 1 != args.end()) {
    card_ = with_trailing_separator(*(card + 1));
  } else {
    ownCard_ = std::make_unique<TempFolder>();
    card_ = ownCard_->path();
    args.insert(args.begin(), {"--card", card_});
  }
  start(args);
  device_ = read_first_line();
}

EmulatorProcess::~EmulatorProcess() {
  stop();
}

void EmulatorProcess::start(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  std::vector<std::string> argvStrings = {SONARIK_EMULATOR};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
#ifdef __linux__
    // A test that dies must not leave an emulator serving for ever.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  output_ = pipeFds[0];
}

std::string EmulatorProcess::read_first_line() {
  const auto deadline = Clock::now() + kStartLimit;
  std::string text;
  while (text.find('\n') == std::string::npos) {
    pollfd fd{output_, POLLIN, 0};
    int ready = ::poll(&fd, 1, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    char chunk[256];
    ssize_t count = ready > 0 ? ::read(output_, chunk, sizeof chunk) : 0;
    if (count <= 0) {
      int code = stop();
      throw std::runtime_error("qtx1-emulator did not start (exit code " + std::to_string(code) +
                               ")");
    }
    text.append(chunk, static_cast<std::size_t>(count));
  }
  return text.substr(0, text.find('\n'));
}

int EmulatorProcess::stop() {
  if (exitCode_) return *exitCode_;
  ::kill(pid_, SIGTERM);
  exitCode_ = wait_for_exit();
  ::close(output_);
  return *exitCode_;
}

// Waits with a bound where the system can tell us when the child ends (a pidfd), then makes
// sure it is gone.
int EmulatorProcess::wait_for_exit() {
  int status = 0;
#ifdef SYS_pidfd_open
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd >= 0) {
    pollfd fd{pidfd, POLLIN, 0};
    int ready;
    do ready = ::poll(&fd, 1, kStopLimitMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0) ::kill(pid_, SIGKILL);
    ::close(pidfd);
  }
#endif
  while (::waitpid(pid_, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return exit_code(status);
}

}  // namespace sonarik::testing
