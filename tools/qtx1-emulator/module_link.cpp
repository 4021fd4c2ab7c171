#include "tools/qtx1-emulator/module_link.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "tools/qtx1-emulator/stop_signal.h"

namespace sonarik::emulator {
namespace {

// A program that stops reading its port must not make the emulator wait for ever; what it does
// not take within this time is dropped, as a full receive buffer on a real cable would.
constexpr auto kWriteStall = std::chrono::seconds(5);

// The time left until the deadline for ppoll(): null for no deadline. Nanoseconds, because the
// wire time of one block at high speeds is only a few milliseconds.
const timespec* time_left(Clock::time_point deadline, timespec& storage) {
  if (deadline == ModuleLink::kForever) return nullptr;
  auto left = std::max(deadline - Clock::now(), Clock::duration::zero());
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  storage.tv_sec = static_cast<time_t>(seconds.count());
  storage.tv_nsec = static_cast<long>(std::chrono::nanoseconds(left - seconds).count());
  return &storage;
}

// Waits for `events` on fd (none when fd is -1) or a stop request. Returns the events seen on
// fd, 0 at the deadline or on a stop.
short wait_for(int fd, short events, Clock::time_point deadline) {
  while (!StopSignal::requested()) {
    pollfd fds[2] = {{StopSignal::fd(), POLLIN, 0}, {fd, events, 0}};
    timespec storage{};
    int count = ::ppoll(fds, fd < 0 ? 1 : 2, time_left(deadline, storage), nullptr);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw std::system_error(errno, std::generic_category(), "ppoll");
    if (count == 0) return 0;
    if (fd >= 0 && fds[1].revents) return fds[1].revents;
  }
  return 0;
}

}  // namespace

bool ModuleLink::stopping() const {
  return StopSignal::requested();
}

bool ModuleLink::wait_until(Clock::time_point when) const {
  while (Clock::now() < when) {
    if (stopping()) return false;
    wait_for(-1, 0, when);
  }
  return !stopping();
}

bool ModuleLink::fill(Clock::time_point deadline) {
  for (;;) {
    short events = wait_for(line_.fd(), POLLIN, deadline);
    if (events == 0) return false;
    if (!(events & POLLIN)) throw std::runtime_error("the pseudo-terminal hung up");
    char chunk[4096];
    ssize_t count = ::read(line_.fd(), chunk, sizeof chunk);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (count <= 0) throw std::system_error(errno, std::generic_category(), "read");
    pacer_.received(static_cast<std::size_t>(count), speed());
    buffer_.append(chunk, static_cast<std::size_t>(count));
    return true;
  }
}

std::optional<std::string> ModuleLink::peek(std::size_t count, Clock::time_point deadline) {
  // Bytes already buffered must not keep a stopping emulator busy.
  if (stopping()) return std::nullopt;
  while (buffer_.size() < count)
    if (!fill(deadline)) return std::nullopt;
  return buffer_.substr(0, count);
}

std::optional<std::uint8_t> ModuleLink::peek_byte(Clock::time_point deadline) {
  auto bytes = peek(1, deadline);
  if (!bytes) return std::nullopt;
  return static_cast<std::uint8_t>(bytes->front());
}

std::optional<std::string> ModuleLink::read(std::size_t count, Clock::time_point deadline) {
  auto bytes = peek(count, deadline);
  if (!bytes || !wait_until(pacer_.receive_done())) return std::nullopt;
  buffer_.erase(0, count);
  return bytes;
}

void ModuleLink::write_now(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(line_.fd(), bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno != EAGAIN)
      throw std::system_error(errno, std::generic_category(), "write");
    if (wait_for(line_.fd(), POLLOUT, Clock::now() + kWriteStall) == 0) return;
  }
}

void ModuleLink::send(std::string_view bytes) {
  SendSchedule schedule = pacer_.plan_send(bytes.size(), speed());
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    std::size_t due = schedule.delivered(Clock::now());
    if (due > sent) {
      write_now(bytes.substr(sent, due - sent));
      sent = due;
    } else if (!wait_until(schedule.time_for(std::min(bytes.size(), sent + schedule.chunk())))) {
      return;
    }
  }
}

}  // namespace sonarik::emulator
