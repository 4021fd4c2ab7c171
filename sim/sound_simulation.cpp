#include "sim/sound_simulation.h"

#include <algorithm>
#include <cstdlib>

#include "core/paths.h"
#include "core/text.h"

namespace sonarik {
namespace {

// Slot roles of the driving and additional sounds.
constexpr int kColdStart = 1;
constexpr int kWarmStart = 2;
constexpr int kIdle = 3;
constexpr int kEngineStop = 4;
constexpr int kReverseSound = 5;
constexpr int kBrakeSound = 6;
constexpr int kFirstStep = 20;  // driving steps: decelerate, normal, accelerate per stage
constexpr int kLastStep = 34;   // last slot of the five stages
constexpr int kPullAway = 35;   // then stopping, then the gear changes up to 44
constexpr int kStopping = 36;
constexpr int kLastShift = 44;
constexpr int kLastForward = 49;  // slots 20..49 have reverse variants 30 higher
constexpr int kReverseOffset = 30;
constexpr int kReversePullAway = kPullAway + kReverseOffset;
constexpr int kStart2 = 10;  // throttle 2: start, idle, start moving, moving, stop moving, stop
constexpr int kIdle2 = 11;
constexpr int kStartMoving2 = 12;
constexpr int kMoving2 = 13;
constexpr int kStopMoving2 = 14;
constexpr int kStop2 = 15;
constexpr int kFirstAdditional = 100;  // buttons 0 and 1: start, loop and end slots from here
constexpr int kTwoPartButtons = 2;
constexpr int kButtonSlotOffset = 104;  // buttons 2..29 play slot button + 104
constexpr int kLabelledFrom = 10;       // lab_sound names additional sounds of these slots
constexpr int kEvaluationTicks = 20;
constexpr int kVoiceVolume = -1000;
constexpr int kFullSpeedDivisor = 136;

bool is_step(int slot) {
  return (slot >= kFirstStep && slot <= kLastStep) ||
         (slot >= kFirstStep + kReverseOffset && slot <= kLastStep + kReverseOffset);
}

int step_towards(int value, int target) {
  return value < target ? value + 1 : value > target ? value - 1 : value;
}

int to_slider(int value) {
  return std::clamp(value, 0, 255);
}

}  // namespace

std::optional<int> key_button(std::string_view key) {
  if (key.size() >= 2 && (key[0] == 'F' || key[0] == 'f')) {
    const std::string digits(key.substr(1));
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int n = std::atoi(digits.c_str());
    if (n >= 1 && n <= 10) return n - 1;
    return std::nullopt;
  }
  if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') return 10 + (key[0] - '1');
  if (key == "0") return 19;
  return std::nullopt;
}

SoundSimulation::SoundSimulation(const Project& project, Session& session, Mixer& mixer,
                                 const SimulationSetup& setup)
    : project_(project), session_(session), mixer_(mixer), in_(setup.inputs) {
  voice_.fill(-1);
  tooLarge_ = setup.tooLarge;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (!setup.sounds[slot]) continue;
    voice_[slot] = mixer_.add_voice(setup.sounds[slot]);
    nominalRate_[slot] = setup.sounds[slot]->rate;
    mixer_.set_volume(voice_[slot], kVoiceVolume);
  }
  state_.slider1 = state_.speed1 = to_slider(in_.neutral);
  state_.slider2 = to_slider(in_.neutral2);
  state_.speed2 = in_.neutral2;
}

// Sounds ----------------------------------------------------------------------------------------

bool SoundSimulation::has_file(int slot) const {
  return slot >= 1 && slot <= kSlotCount && project_.slot(slot).in_use();
}

bool SoundSimulation::playing(int slot) const {
  return has_voice(slot) && mixer_.is_playing(voice_[slot]);
}

std::string SoundSimulation::label_of(int slot) const {
  return file_name_part(project_.slot(slot).fileName);
}

void SoundSimulation::report(SoundEvent::Kind kind, int slot) {
  if (trace_)
    trace_({seconds_, kind, slot, mixer_.is_looping(voice_[slot]), mixer_.rate(voice_[slot])});
}

void SoundSimulation::start(int slot, bool loop) {
  if (!has_voice(slot)) return;
  const bool starts = !mixer_.is_playing(voice_[slot]);
  mixer_.play(voice_[slot], loop);
  if (starts) report(SoundEvent::Kind::Start, slot);
}

// Stopping always rewinds: the next play starts from the beginning.
void SoundSimulation::halt(int slot) {
  if (!has_voice(slot)) return;
  if (mixer_.is_playing(voice_[slot])) {
    mixer_.stop(voice_[slot]);
    report(SoundEvent::Kind::Stop, slot);
  }
  mixer_.rewind(voice_[slot]);
}

void SoundSimulation::set_rate(int slot, int rate) {
  if (!has_voice(slot) || mixer_.rate(voice_[slot]) == rate) return;
  mixer_.set_rate(voice_[slot], rate);
  report(SoundEvent::Kind::Rate, slot);
}

void SoundSimulation::wait_for(int slot, Then then) {
  Then finish = [then = std::move(then)] {
    if (then) then();
  };
  if (!playing(slot)) {
    finish();
    return;
  }
  waits_.push_back({slot, std::move(finish)});
}

void SoundSimulation::finish_waits() {
  while (!waits_.empty() && !playing(waits_.back().slot)) {
    Then then = std::move(waits_.back().then);
    waits_.pop_back();
    then();
  }
}

// A looping play returns at once; a single one waits and then clears the channel's sound.
void SoundSimulation::play_channel(int channel, int slot, bool loop, Then then) {
  if (!has_file(slot)) {
    if (then) then();
    return;
  }
  int& current = channel == 1 ? state_.current1 : state_.current2;
  std::string& label = channel == 1 ? state_.soundLabel1 : state_.soundLabel2;
  current = slot;
  label = label_of(slot);
  start(slot, loop);
  if (loop) {
    if (then) then();
    return;
  }
  wait_for(slot, [this, channel, then = std::move(then)] {
    (channel == 1 ? state_.current1 : state_.current2) = 0;
    (channel == 1 ? state_.soundLabel1 : state_.soundLabel2).clear();
    if (then) then();
  });
}

void SoundSimulation::stop_channel(int channel) {
  int& current = channel == 1 ? state_.current1 : state_.current2;
  if (current == 0 || !has_file(current)) return;
  halt(current);
  current = 0;
}

void SoundSimulation::play_additional(int slot, bool loop, bool wait, Then then) {
  if (!has_file(slot)) {
    if (then) then();
    return;
  }
  if (tooLarge_[slot]) {
    session_.host.message(MessageIcon::Critical, session_.text(365),
                          project_.slot(slot).fileName + "\n" + session_.text(259));
    if (then) then();
    return;
  }
  if (slot >= kLabelledFrom) state_.additionalLabel = label_of(slot);
  start(slot, loop);
  if (loop || !wait) {
    if (then) then();
    return;
  }
  wait_for(slot, [this, then = std::move(then)] {
    state_.additionalLabel.clear();
    if (then) then();
  });
}

void SoundSimulation::stop_additional(int slot) {
  if (!has_file(slot)) return;
  if (slot >= kLabelledFrom) state_.additionalLabel.clear();
  halt(slot);
}

// Driving sound 1 -------------------------------------------------------------------------------

void SoundSimulation::toggle_sound1() {
  state_.sound1On = !state_.sound1On;
  if (state_.sound1On) {
    state_.previousSpeed1 = 0;
    state_.deflectionBefore = 0;
    stop_channel(1);
    play_channel(1, has_file(kWarmStart) ? kWarmStart : kColdStart, false);
  } else {
    stop_additional(kReverseSound);
    stop_channel(1);
    play_channel(1, kEngineStop, false);
  }
}

void SoundSimulation::set_slider1(int value) {
  value = to_slider(value);
  if (value == state_.slider1) return;
  move_slider1(value);
}

void SoundSimulation::move_slider1(int value) {
  state_.slider1 = to_slider(value);
  if (std::abs(state_.slider1 - in_.neutral) <= in_.neutralBand &&
      (state_.current1 == kPullAway || state_.current1 == kReversePullAway)) {
    stop_channel(1);
    play_channel(1, kStopping, false);
  }
  if (state_.sound2On && in_.coupled) set_slider2(state_.slider1);
}

void SoundSimulation::tick() {
  finish_waits();
  if (tickWaiting_) return;
  tickWaiting_ = true;
  tick1([this] { tick2([this] { tickWaiting_ = false; }); });
}

void SoundSimulation::tick1(Then done) {
  SimulationState& s = state_;
  if (!s.sound1On || s.current1 == kColdStart || s.current1 == kWarmStart) {
    s.speedLabel1 = 0;
    set_slider1(in_.neutral);
    s.speed1 = to_slider(in_.neutral);
    done();
    return;
  }
  const bool rising = s.speed1 < s.slider1;
  s.speed1 = step_towards(s.speed1, s.slider1);
  s.speedLabel1 = s.speed1 - in_.neutral;
  const bool forward = s.speed1 >= in_.neutral;
  if (forward) stop_additional(kReverseSound);

  Then rest = [this, done = std::move(done)] {
    evaluate_acceleration();
    state_.previousSpeed1 = state_.speed1;
    done();
  };
  if (s.acceleration == s.previousAcceleration && s.speed1 == s.previousSpeed1) {
    rest();
    return;
  }
  s.previousAcceleration = s.acceleration;
  int slot = in_.slotAt[s.speed1];
  if (slot > kLastStep && !has_file(slot)) {
    // A pulling-away or gear change without its sound is passed over.
    const int step = rising ? 1 : -1;
    s.speed1 = to_slider(s.speed1 + step);
    set_slider1(s.slider1 + step);
    slot = in_.slotAt[s.speed1];
  }
  const int divisor = in_.divisorAt[s.speed1];
  if (slot >= kFirstStep && slot <= kLastForward && s.speedLabel1 < 0 &&
      has_file(slot + kReverseOffset))
    slot += kReverseOffset;
  if (is_step(slot)) {
    if (s.acceleration == 1 && has_file(slot + 1)) {
      ++slot;
    } else if (s.acceleration == 2 && has_file(slot - 1)) {
      --slot;
    }
  }
  // A divisor of 0 is a speed byte the table could not fill; the sound keeps its rate then.
  if (has_voice(slot) && divisor != 0) {
    s.rate1 = static_cast<int>(
        round_half_even(static_cast<double>(nominal_rate(slot)) * kFullSpeedDivisor / divisor));
    set_rate(slot, s.rate1);
  }
  if (slot == s.current1) {
    rest();
    return;
  }
  if (forward || slot == kIdle) {
    stop_additional(kReverseSound);
  } else {
    play_additional(kReverseSound, true, false);
  }
  stop_channel(1);
  if (slot < kPullAway || slot > kLastShift) {
    play_channel(1, slot, true);
    rest();
    return;
  }
  if ((forward && !rising) || (!forward && rising)) ++slot;
  play_channel(1, slot, false, [this, rising, rest = std::move(rest)] {
    set_slider1(state_.slider1 + (rising ? 1 : -1));
    rest();
  });
}

void SoundSimulation::evaluate_acceleration() {
  SimulationState& s = state_;
  if (++s.tickCount < kEvaluationTicks) return;
  s.tickCount = 0;
  const int deflection = std::abs(s.speed1 - in_.neutral);
  const int change = deflection - s.deflectionBefore;
  if (change < -in_.brakeSteps) play_additional(kBrakeSound, false, false);
  s.acceleration = change > in_.accelerateSteps ? 1 : change < -in_.decelerateSteps ? 2 : 0;
  s.deflectionBefore = deflection;
}

// Driving sound 2 -------------------------------------------------------------------------------

void SoundSimulation::toggle_sound2() {
  state_.sound2On = !state_.sound2On;
  stop_channel(2);
  play_channel(2, state_.sound2On ? kStart2 : kStop2, false);
}

void SoundSimulation::set_slider2(int value) {
  value = to_slider(value);
  if (value == state_.slider2) return;
  move_slider2(value);
}

void SoundSimulation::move_slider2(int value) {
  state_.slider2 = to_slider(value);
  if (std::abs(state_.slider2 - in_.neutral2) <= in_.deadBand2 &&
      state_.current2 == kStartMoving2) {
    stop_channel(2);
    play_channel(2, kStopMoving2, false);
  }
}

void SoundSimulation::tick2(Then done) {
  SimulationState& s = state_;
  if (!s.sound2On || s.current2 == kStart2) {
    s.speedLabel2 = 0;
    set_slider2(in_.neutral2);
    s.speed2 = in_.neutral2;
    done();
    return;
  }
  s.speed2 = step_towards(s.speed2, s.slider2);
  s.speedLabel2 = s.speed2 - in_.neutral2;
  const int excess =
      std::max(0LL, round_half_even(std::abs(s.speed2 - in_.neutral2) - in_.deadBand2));
  if (excess > 0) {
    Then moving = [this, excess, done = std::move(done)] {
      state_.idle2 = false;
      const double factor = 1 + (in_.fullRatePercent2 - 100) / 100 * (excess - 1) / 127.0;
      if (has_voice(kMoving2)) {
        state_.rate2 = static_cast<int>(round_half_even(nominal_rate(kMoving2) * factor));
        set_rate(kMoving2, state_.rate2);
      }
      play_loop2(kMoving2);
      done();
    };
    if (s.moving2) {
      moving();
      return;
    }
    stop_channel(2);
    play_channel(2, kStartMoving2, false, [this, moving = std::move(moving)] {
      state_.moving2 = true;
      moving();
    });
    return;
  }
  Then idle = [this, done = std::move(done)] {
    state_.moving2 = false;
    play_loop2(kIdle2);
    done();
  };
  if (s.idle2) {
    idle();
    return;
  }
  stop_channel(2);
  play_channel(2, kStopMoving2, false, [this, idle = std::move(idle)] {
    state_.idle2 = true;
    idle();
  });
}

void SoundSimulation::play_loop2(int loopSlot) {
  play_channel(2, loopSlot, true);
}

// Additional sounds -----------------------------------------------------------------------------

void SoundSimulation::press(int button) {
  if (button < 0 || button >= kAdditionalButtons || state_.held[button]) return;
  state_.held[button] = true;
  if (button < kTwoPartButtons) {
    const int first = kFirstAdditional + 3 * button;
    play_additional(first, false, true, [this, button, first] {
      if (state_.held[button] && has_file(first + 1)) play_additional(first + 1, true, false);
    });
    return;
  }
  const int slot = button + kButtonSlotOffset;
  const int mode = project_.slot(slot).mode;
  play_additional(slot, mode >= 2, false);
}

void SoundSimulation::release(int button) {
  if (button < 0 || button >= kAdditionalButtons || !state_.held[button]) return;
  state_.held[button] = false;
  if (button < kTwoPartButtons) {
    const int first = kFirstAdditional + 3 * button;
    stop_additional(first + 1);
    play_additional(first + 2, false, true);
    return;
  }
  const int slot = button + kButtonSlotOffset;
  const int mode = project_.slot(slot).mode;
  if (mode == 1 || mode == 3) {
    stop_additional(slot);
  } else if (mode == 2) {
    play_additional(slot, false, true);
  }
}

void SoundSimulation::stop_all() {
  waits_.clear();
  for (int slot = 1; slot <= kSlotCount; ++slot) stop_additional(slot);
}

}  // namespace sonarik
