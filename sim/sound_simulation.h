// The simulation behind the sound simulation window: two driving sounds that follow their
// throttles and 30 additional sounds on buttons and keys, played through the mixer. The window
// (or an offline run) calls tick() every 10 ms and forwards the user's actions; what the window
// shows is in state().
//
// "Play once and wait" is a state here rather than a nested event loop: the rest of the action is
// kept and runs when the sound has finished. Waits nest like the event loops they replace: the
// latest one finishes first. A tick that waits holds back the following ticks until its wait is
// over, so a gear change sound plays to its end before the throttle moves on.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "core/session.h"
#include "sim/mixer.h"
#include "sim/simulation_setup.h"

namespace sonarik {

inline constexpr int kAdditionalButtons = 30;
inline constexpr double kTickSeconds = 0.01;

struct SimulationState {
  bool sound1On = false;
  bool sound2On = false;
  int current1 = 0;  // slot each driving sound plays now, 0 = none
  int current2 = 0;
  int slider1 = 0;
  int slider2 = 0;
  int speed1 = 0;
  int speed2 = 0;
  int previousSpeed1 = 0;
  int tickCount = 0;
  int acceleration = 0;  // 0 none, 1 accelerating, 2 decelerating
  int previousAcceleration = 0;
  int deflectionBefore = 0;
  int speedLabel1 = 0;  // what lab_speed shows: speed 1 - neutral
  int speedLabel2 = 0;
  int rate1 = 0;  // last rate set for driving sound 1 and throttle 2's moving sound
  int rate2 = 0;
  bool moving2 = false;
  bool idle2 = true;
  std::array<bool, kAdditionalButtons> held{};
  std::string soundLabel1;  // file name of what each driving sound plays
  std::string soundLabel2;
  std::string additionalLabel;
};

// One start, stop or rate change the simulation asked of the mixer.
struct SoundEvent {
  enum class Kind { Start, Stop, Rate };
  double seconds = 0;
  Kind kind = Kind::Start;
  int slot = 0;
  bool loop = false;
  int rate = 0;
};

class SoundSimulation {
 public:
  // Adds a voice for every loaded sound to the mixer, 10 dB below full scale so that several
  // sounds together do not clip.
  SoundSimulation(const Project& project, Session& session, Mixer& mixer,
                  const SimulationSetup& setup);

  const SimulationState& state() const { return state_; }
  const DrivingInputs& inputs() const { return in_; }
  void set_trace(std::function<void(const SoundEvent&)> trace) { trace_ = std::move(trace); }
  // The offline run's clock, for the trace.
  void set_seconds(double seconds) { seconds_ = seconds; }

  // Every 10 ms: finish the waits whose sound has ended, then move the throttles.
  void tick();
  void toggle_sound1();
  void toggle_sound2();
  void move_slider1(int value);
  void move_slider2(int value);
  // Button 0..29; a press while the button is held (key repeat) does nothing.
  void press(int button);
  void release(int button);
  // Stops every sound, as closing the window does.
  void stop_all();

 private:
  using Then = std::function<void()>;

  bool has_file(int slot) const;
  bool has_voice(int slot) const { return voice_[slot] >= 0; }
  bool playing(int slot) const;
  int nominal_rate(int slot) const { return nominalRate_[slot]; }
  std::string label_of(int slot) const;
  void report(SoundEvent::Kind kind, int slot);
  void start(int slot, bool loop);
  void halt(int slot);
  void set_rate(int slot, int rate);

  void play_channel(int channel, int slot, bool loop, Then then = {});
  void stop_channel(int channel);
  void play_additional(int slot, bool loop, bool wait, Then then = {});
  void stop_additional(int slot);
  void wait_for(int slot, Then then);
  void finish_waits();

  void set_slider1(int value);
  void set_slider2(int value);
  void tick1(Then done);
  void evaluate_acceleration();
  void tick2(Then done);
  void play_loop2(int loopSlot);

  const Project& project_;
  Session& session_;
  Mixer& mixer_;
  DrivingInputs in_;
  std::array<int, kSlotCount + 1> voice_{};
  std::array<bool, kSlotCount + 1> tooLarge_{};
  std::array<int, kSlotCount + 1> nominalRate_{};
  SimulationState state_;
  struct Wait {
    int slot;
    Then then;
  };
  std::vector<Wait> waits_;
  bool tickWaiting_ = false;
  double seconds_ = 0;
  std::function<void(const SoundEvent&)> trace_;
};

// The additional sound button of a key: "F1".."F10" give 0..9, "1".."9" give 10..18, "0" 19.
std::optional<int> key_button(std::string_view key);

}  // namespace sonarik
