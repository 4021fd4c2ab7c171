#include "sim/live_feed.h"

#include "sim/offline_run.h"

namespace sonarik {

void feed_frame(FrameFollower& follower, SoundSimulation& simulation, const DiagnosisFrame& frame,
                double seconds) {
  for (const ScriptEvent& event : follower.follow(frame, seconds))
    apply_script_event(simulation, event);
}

bool LiveFeed::start() {
  if (poll_.busy()) return false;
  poll_.activate(false);
  const std::string device = link_.chosen_device();
  if (device.empty()) {
    if (!rs232_port_open(link_)) return false;
  } else if (!link_.port.is_open() && !link_.port.open(device)) {
    return false;
  }
  follower_.emplace(project_, simulation_.inputs());
  following_ = true;
  return true;
}

LiveFeed::Step LiveFeed::tick(double seconds) {
  Step step;
  if (!following_ || poll_.busy()) return step;
  PollResult result = poll_.tick();
  step.outcome = result.outcome;
  // stop() was called while the poll waited: the poll has closed the port.
  if (result.closeWindow || !following_) return step;
  if (result.indicator == OnlineIndicator::Offline) {
    step.lost = true;
    stop();
    return step;
  }
  if (result.frame) {
    feed_frame(*follower_, simulation_, *result.frame, seconds);
    step.frame = std::move(result.frame);
  }
  return step;
}

void LiveFeed::stop() {
  following_ = false;
  poll_.close();
}

}  // namespace sonarik
