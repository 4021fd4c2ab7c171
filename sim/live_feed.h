// The simulation following the module over the data cable: the diagnosis window's poll, and each
// frame it brings through the same mapping as a recording. Driven by ticks as the poll is, so the
// window's timer and a test's loop run the same code.
#pragma once

#include <optional>

#include "link/diagnosis_poll.h"
#include "sim/recorded_inputs.h"

namespace sonarik {

// Plays what one frame changes on the simulation; `follower` keeps what spans frames.
void feed_frame(FrameFollower& follower, SoundSimulation& simulation, const DiagnosisFrame& frame,
                double seconds);

class LiveFeed {
 public:
  LiveFeed(CableLink& link, SoundSimulation& simulation, const Project& project)
      : link_(link), simulation_(simulation), project_(project), poll_(link) {}

  // Opens the chosen port as the diagnosis window does (a poll that fails opens it again); with
  // the automatic choice the port is searched for as a transfer searches it. False when no port
  // opened, or when a poll of the last run still waits.
  bool start();

  struct Step {
    PollOutcome outcome = PollOutcome::Skipped;
    std::optional<DiagnosisFrame> frame;  // the frame the simulation followed
    // The second missing or wrong reply in a row: the cable is gone or the module silent. The
    // feed has stopped; the port closes as stop() says.
    bool lost = false;
  };
  // One poll; `seconds` is the time of its frame on the simulation's clock.
  Step tick(double seconds);
  // Ends following. The port closes now, or, while a poll waits for its frame, when that poll
  // ends; its frame is then not followed.
  void stop();

  bool following() const { return following_; }
  bool busy() const { return poll_.busy(); }
  DiagnosisPoll& poll() { return poll_; }

 private:
  CableLink& link_;
  SoundSimulation& simulation_;
  const Project& project_;
  DiagnosisPoll poll_;
  std::optional<FrameFollower> follower_;
  bool following_ = false;
};

}  // namespace sonarik
