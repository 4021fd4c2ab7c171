#include "sim/recorded_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/cv_blocks.h"
#include "image/picker_settings.h"
#include "link/protocol.h"

namespace sonarik {
namespace {

constexpr int kPulseUnitsPerMs = 750;
constexpr int kShortestPulse = kPulseUnitsPerMs;     // 1.000 ms: full reverse
constexpr int kLongestPulse = 2 * kPulseUnitsPerMs;  // 2.000 ms: full forward
// Receivers send 1.0 to 2.0 ms with some overtravel; anything further off is not a stick.
constexpr int kLowestPlausiblePulse = kPulseUnitsPerMs / 2;
constexpr int kHighestPlausiblePulse = 5 * kPulseUnitsPerMs / 2;
constexpr int kTopThrottle = 255;

constexpr int kSecondSoundChannelCv = 95;  // cmb_fahrsound_2: row c is Prop #c
constexpr int kHighestState = 4;           // N, A, B, C, D
constexpr int kFirstSwitchedChannel = 2;   // channel 1 is the throttle and has no state

// Slots whose playing tells that driving sound 1 or 2 runs; the stop sounds (4, 15) mean it is
// going off.
bool engine1_slot(int slot) {
  return (slot >= 1 && slot <= 6 && slot != 4) || (slot >= 20 && slot <= 79);
}
bool engine2_slot(int slot) {
  return slot >= 10 && slot <= 14;
}

// A channel's twelve functions stand in three columns of the positions A..D.
constexpr int kInPosition = 0;
constexpr int kBriefly = 1;
constexpr int kHeld = 2;
constexpr int kPositions = 4;
// Trigger delays in ms of positions A and D; those of B and C follow. One per column.
constexpr int kOuterDelayCv = 480;
constexpr int kInnerDelayCv = 483;
// Digital switch n (1..64) is picker kFirstDigitalSwitchPicker + n - 1.
constexpr int kFirstDigitalSwitchPicker = 325;

// The additional sound button (0..29) of a function number, if it is one.
std::optional<size_t> button_of(int function) {
  if (function < 1 || function > kAdditionalButtons) return std::nullopt;
  return static_cast<size_t>(function - 1);
}

// The button that channel position 1..4 (A..D) triggers in a column, if any.
std::optional<size_t> button_at(const Project& project, int channel, int position,
                                int column = kInPosition) {
  return button_of(picker_function(
      project.cv, channel_first_picker(channel) + column * kPositions + position - 1));
}

// Whether a stay of `stayed` seconds in a position reaches its trigger delay. Frame times are
// sums of fractions that binary floating point cannot hold exactly: half a millisecond of
// tolerance keeps a stay of exactly the delay from falling short.
bool reached(double stayed, const Project& project, int position, int column) {
  const bool outer = position == 1 || position == kPositions;
  const double delay = project.cv.value((outer ? kOuterDelayCv : kInnerDelayCv) + column) / 1000;
  return stayed + 0.0005 >= delay;
}

int clamp_throttle(double value) {
  return std::clamp(static_cast<int>(std::lround(value)), 0, kTopThrottle);
}

bool plausible(int pulse) {
  return pulse >= kLowestPlausiblePulse && pulse <= kHighestPlausiblePulse;
}

bool channel_present(const DiagnosisFrame& frame, int channel) {
  if (channel == 2) return !frame.hideChannel2State;
  // With their extra values channels 3 and 4 report a number, not a position letter.
  if (channel == 3) return !frame.channel3Extra && !frame.channel3Nautic;
  if (channel == 4) return !frame.channel4Extra && !frame.channel4Nautic;
  if (channel >= 7) return frame.channels7To16;
  return true;
}

std::string seconds_text(int record, int recordsPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(record) / recordsPerSecond);
  return text;
}

// The events that take the simulation from `from` to `to`, in the order a user would act:
// switch the sounds, move the sticks, then the buttons.
void add_changes(std::vector<ScriptEvent>& events, double seconds, const RecordedInputs& from,
                 const RecordedInputs& to, bool first) {
  using Action = ScriptEvent::Action;
  const auto add = [&](Action action, int value, bool on) {
    ScriptEvent e;
    e.seconds = seconds;
    e.action = action;
    e.value = value;
    e.on = on;
    events.push_back(e);
  };
  if (first || from.sound1On != to.sound1On) add(Action::Sound1, 0, to.sound1On);
  if (first || from.sound2On != to.sound2On) add(Action::Sound2, 0, to.sound2On);
  if (first || from.throttle1 != to.throttle1) add(Action::Throttle, to.throttle1, false);
  if (to.throttle2 && (first || from.throttle2 != to.throttle2))
    add(Action::Throttle2, *to.throttle2, false);
  for (int b = 0; b < kAdditionalButtons; ++b) {
    const auto i = static_cast<size_t>(b);
    if (to.held[i] != from.held[i]) add(to.held[i] ? Action::Press : Action::Release, b, false);
  }
}

}  // namespace

std::optional<int> throttle_from_pulse(int pulse, int neutralPulse, int neutral) {
  if (!plausible(pulse)) return std::nullopt;
  // A neutral the module has not learnt yet is taken as the middle of the travel.
  if (neutralPulse <= kShortestPulse || neutralPulse >= kLongestPulse)
    neutralPulse = (kShortestPulse + kLongestPulse) / 2;
  if (pulse >= neutralPulse)
    return clamp_throttle(neutral + static_cast<double>(pulse - neutralPulse) *
                                        (kTopThrottle - neutral) / (kLongestPulse - neutralPulse));
  return clamp_throttle(neutral - static_cast<double>(neutralPulse - pulse) * neutral /
                                      (neutralPulse - kShortestPulse));
}

std::optional<int> throttle2_from_pulse(int pulse) {
  if (!plausible(pulse)) return std::nullopt;
  return clamp_throttle(static_cast<double>(pulse - kShortestPulse) * kTopThrottle /
                        (kLongestPulse - kShortestPulse));
}

RecordedInputs inputs_from_frame(const DiagnosisFrame& frame, const Project& project,
                                 const DrivingInputs& driving, const RecordedInputs& before,
                                 std::vector<std::string>* unknown) {
  RecordedInputs in = before;
  const auto note = [unknown](std::string what) {
    if (unknown) unknown->push_back(std::move(what));
  };
  const ChannelValues& throttle = frame.channels[0];
  if (auto value = throttle_from_pulse(throttle.pulse, throttle.neutral, driving.neutral))
    in.throttle1 = *value;
  else
    note("a pulse of " + std::to_string(throttle.pulse) + " on channel 1");

  const int secondChannel = project.cv.integer(kSecondSoundChannelCv);
  if (!driving.coupled && secondChannel >= 2 && secondChannel <= kDiagnosisChannelCount) {
    const int pulse = frame.channels[static_cast<size_t>(secondChannel - 1)].pulse;
    if (auto value = throttle2_from_pulse(pulse))
      in.throttle2 = *value;
    else
      note("a pulse of " + std::to_string(pulse) + " on channel " + std::to_string(secondChannel));
  }

  in.sound1On = std::any_of(frame.sounds.begin(), frame.sounds.end(), engine1_slot);
  in.sound2On = std::any_of(frame.sounds.begin(), frame.sounds.end(), engine2_slot);

  // A button is held while a channel stands in the position whose "in position" function is its
  // additional sound: the project's assignment decides, so a changed project is heard as such.
  std::array<bool, kAdditionalButtons> held{};
  for (int c = kFirstSwitchedChannel; c <= kDiagnosisChannelCount; ++c) {
    if (!channel_present(frame, c)) continue;
    const int state = frame.channels[static_cast<size_t>(c - 1)].state;
    const bool known = state <= kHighestState;
    if (!known) note("state " + std::to_string(state) + " of channel " + std::to_string(c));
    for (int position = 1; position <= kHighestState; ++position)
      if (auto b = button_at(project, c, position))
        // An unknown position keeps the channel's buttons as they were.
        held[*b] = held[*b] || (known ? position == state : before.held[*b]);
  }
  // A digital switch holds its button while it is on.
  if (frame.switchStatesPresent)
    for (size_t n = 0; n < frame.switches.size(); ++n)
      if (frame.switches[n])
        if (auto b = button_of(
                picker_function(project.cv, kFirstDigitalSwitchPicker + static_cast<int>(n))))
          held[*b] = true;
  in.held = held;
  return in;
}

std::vector<ScriptEvent> FrameFollower::follow(const DiagnosisFrame& frame, double seconds,
                                               std::vector<std::string>* unknown) {
  // An unknown state keeps its channel's buttons from what inputs_from_frame is given: the
  // frames' own, so a latch switched off meanwhile does not live on in them.
  frameInputs_ = inputs_from_frame(frame, project_, driving_, frameInputs_, unknown);
  follow_visits(frame, seconds);
  RecordedInputs next = frameInputs_;
  for (size_t b = 0; b < latched_.size(); ++b) next.held[b] = next.held[b] || latched_[b];
  std::vector<ScriptEvent> events;
  add_changes(events, seconds, inputs_, next, first_);
  inputs_ = next;
  first_ = false;
  return events;
}

void FrameFollower::follow_visits(const DiagnosisFrame& frame, double seconds) {
  for (int c = kFirstSwitchedChannel; c <= kDiagnosisChannelCount; ++c) {
    if (!channel_present(frame, c)) continue;
    const int state = frame.channels[static_cast<size_t>(c - 1)].state;
    if (state > kHighestState) continue;  // an unknown position leaves the visit as it was
    Visit& visit = visits_[static_cast<size_t>(c)];
    if (state != visit.position) {
      // Leaving a position: a visit shorter than the long delay was a brief one.
      if (visit.position != 0 && !visit.heldDone) {
        const double stayed = seconds - visit.since;
        if (reached(stayed, project_, visit.position, kHeld))
          toggle(c, kHeld, visit.position);
        else if (reached(stayed, project_, visit.position, kBriefly))
          toggle(c, kBriefly, visit.position);
      }
      visit = Visit{state, seconds, false};
    }
    if (visit.position != 0 && !visit.heldDone &&
        reached(seconds - visit.since, project_, visit.position, kHeld)) {
      toggle(c, kHeld, visit.position);
      visit.heldDone = true;
    }
  }
}

void FrameFollower::toggle(int channel, int column, int position) {
  if (auto b = button_at(project_, channel, position, column)) latched_[*b] = !latched_[*b];
}

std::optional<DiagnosisFrame> recorded_frame(std::string_view record) {
  std::optional<DiagnosisFrame> frame = parse_diagnosis_frame(record);
  // A recording holds the replies to requests made live or in the module test.
  if (frame && frame->command != static_cast<int>(Command::Diagnosis) &&
      frame->command != static_cast<int>(Command::DiagnosisTest))
    frame.reset();
  return frame;
}

RecordingScript recording_script(std::string_view bytes, int recordsPerSecond,
                                 const Project& project, const DrivingInputs& driving) {
  RecordingScript out;
  const size_t whole = bytes.size() / kDiagnosisFrameSize;
  if (const size_t rest = bytes.size() % kDiagnosisFrameSize; rest != 0)
    out.notes.push_back("the last record is cut off after " + std::to_string(rest) +
                        " of 256 bytes; it is left out");
  const auto longest = static_cast<size_t>(kLongestScriptSeconds * recordsPerSecond);
  const size_t records = std::min(whole, longest);
  if (records < whole)
    out.notes.push_back("the recording lasts longer than " +
                        std::to_string(static_cast<int>(kLongestScriptSeconds)) +
                        " s; only its beginning is rendered");

  FrameFollower follower(project, driving);
  bool any = false;
  // A run of records that hold no frame (a gap the recorder left, or bytes of something else):
  // the inputs stay as they were, and the user learns which part of the drive it was.
  int gapStart = -1;
  const auto close_gap = [&](int next) {
    if (gapStart < 0) return;
    const std::string which = next - gapStart == 1
                                  ? "record " + std::to_string(next) + " (" +
                                        seconds_text(gapStart, recordsPerSecond) + ") holds"
                                  : "records " + std::to_string(gapStart + 1) + " to " +
                                        std::to_string(next) + " (" +
                                        seconds_text(gapStart, recordsPerSecond) + " to " +
                                        seconds_text(next, recordsPerSecond) + ") hold";
    out.notes.push_back(which + " no diagnosis frame; the inputs stay as they were");
    gapStart = -1;
  };
  for (size_t r = 0; r < records; ++r) {
    const int n = static_cast<int>(r);
    const std::string_view record = bytes.substr(r * kDiagnosisFrameSize, kDiagnosisFrameSize);
    const std::optional<DiagnosisFrame> frame = recorded_frame(record);
    if (!frame) {
      if (gapStart < 0) gapStart = n;
      continue;
    }
    close_gap(n);
    std::vector<std::string> unknown;
    const std::vector<ScriptEvent> changes =
        follower.follow(*frame, static_cast<double>(n) / recordsPerSecond, &unknown);
    for (const std::string& what : unknown)
      out.notes.push_back("record " + std::to_string(n + 1) + " (" +
                          seconds_text(n, recordsPerSecond) + ") has " + what +
                          ", which no receiver sends; the simulation keeps its last value");
    out.events.insert(out.events.end(), changes.begin(), changes.end());
    any = true;
  }
  close_gap(static_cast<int>(records));
  if (!any) {
    out.error = "the recording holds no diagnosis frame";
    return out;
  }
  ScriptEvent end;
  end.seconds = static_cast<double>(records) / recordsPerSecond;
  end.action = ScriptEvent::Action::End;
  out.events.push_back(end);
  return out;
}

}  // namespace sonarik
