#include "tools/qtx1-emulator/wire_pacer.h"

#include <algorithm>

namespace sonarik::emulator {
namespace {

constexpr double kBitsPerByte = 10.0;
constexpr unsigned kFallbackBaud = 115200;  // a port that reports no speed runs at the default
constexpr auto kChunkTime = std::chrono::milliseconds(2);

}  // namespace

std::size_t SendSchedule::delivered(Clock::time_point now) const {
  if (byteTime_ <= Clock::duration::zero() || now >= time_for(count_)) return count_;
  if (now <= start_) return 0;
  return static_cast<std::size_t>((now - start_) / byteTime_);
}

Clock::time_point SendSchedule::time_for(std::size_t bytes) const {
  return start_ + byteTime_ * static_cast<Clock::rep>(bytes);
}

std::size_t SendSchedule::chunk() const {
  if (byteTime_ <= Clock::duration::zero()) return std::max<std::size_t>(count_, 1);
  return std::max<std::size_t>(1, static_cast<std::size_t>(kChunkTime / byteTime_));
}

Clock::duration WirePacer::byte_time(unsigned baud) const {
  if (!enabled_) return Clock::duration::zero();
  std::chrono::duration<double> seconds(kBitsPerByte / (baud ? baud : kFallbackBaud));
  return std::chrono::duration_cast<Clock::duration>(seconds);
}

void WirePacer::received(std::size_t count, unsigned baud) {
  receiveDone_ =
      std::max(receiveDone_, Clock::now()) + byte_time(baud) * static_cast<Clock::rep>(count);
}

SendSchedule WirePacer::plan_send(std::size_t count, unsigned baud) {
  Clock::time_point start = std::max({Clock::now(), receiveDone_, sendDone_});
  SendSchedule schedule(start, byte_time(baud), count);
  sendDone_ = schedule.time_for(count);
  return schedule;
}

}  // namespace sonarik::emulator
