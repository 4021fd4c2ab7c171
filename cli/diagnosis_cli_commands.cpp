// Sub-commands for the module's live values and remote functions: switch a function, show the
// diagnosis frames, play a diagnosis recording back.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cable_cli.h"
#include "cli/cli_program.h"
#include "cli/json_text.h"
#include "core/replacement_question.h"
#include "core/text.h"
#include "image/function_catalogue.h"
#include "link/configuration_transfer.h"
#include "link/diagnosis_poll.h"
#include "link/diagnosis_recording.h"
#include "link/remote_trigger.h"

namespace sonarik {
namespace {

constexpr double kPollInterval = 0.025;  // the diagnosis window's timer
constexpr long long kMostFrames = 1'000'000;

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string on_off(bool on) {
  return on ? "on" : "off";
}

void add_channels(const DiagnosisDisplay& d, Fields& f) {
  for (int k = 0; k < kDiagnosisChannelCount; ++k) {
    const ChannelDisplay& c = d.channels[k];
    if (!c.enabled) continue;
    const std::string name = "channel" + std::to_string(k + 1) + ".";
    f.emplace_back(name + "pulse", c.bar.text);
    f.emplace_back(name + "position", c.position);
    f.emplace_back(name + "neutral", c.neutral);
    if (c.state && c.stateVisible) f.emplace_back(name + "state", *c.state);
    if (c.neutralToolTip) f.emplace_back(name + "neutralPulses", *c.neutralToolTip);
  }
}

// The values the diagnosis window shows, named, in the window's order.
Fields shown_fields(const DiagnosisDisplay& d) {
  Fields f = {{"firmware", d.firmware}};
  add_channels(d, f);
  static constexpr const char* kServoNames[kServoBarCount] = {
      "steering", "servo1", "servo2", "lightServo1", "lightServo2", "lightServo3", "lightServo4"};
  for (int i = 0; i < kServoBarCount; ++i)
    f.emplace_back(std::string("servo.") + kServoNames[i], d.servos[i].text);
  f.emplace_back("servo.lightMotor", d.lightModuleMotor);
  for (int k = 0; k < kOutputCount; ++k)
    f.emplace_back("output" + std::to_string(k + 1), on_off(d.outputs[k]));
  const Fields values = {{"temperature", d.temperature},
                         {"potentiometer", d.potentiometer},
                         {"battery", d.battery},
                         {"batteryThreshold", d.batteryThreshold},
                         {"current", d.current},
                         {"errorCode", d.errorCode},
                         {"softwareVolume", d.softwareVolume},
                         {"speed", d.speed},
                         {"speed2", d.speed2},
                         {"tablePosition", d.tablePosition},
                         {"tablePosition2", d.tablePosition2},
                         {"drivingTablePosition", d.drivingTablePosition},
                         {"hysteresis", d.hysteresis},
                         {"motor.voltage", d.motorVoltage},
                         {"motor.target", d.motorTarget},
                         {"motor.actual", d.motorActual},
                         {"motor.pwm", d.motorPwm},
                         {"motor.brakePwm", d.brakePwm}};
  f.insert(f.end(), values.begin(), values.end());
  for (int k = 0; k < 4; ++k) f.emplace_back("sound" + std::to_string(k + 1), d.sounds[k]);
  static constexpr const char* kFlagNames[4] = {"loadControl", "cruiseControl", "brakeFunction",
                                                "handBrake"};
  for (int bit = 0; bit < 4; ++bit)
    f.emplace_back(std::string("motor.") + kFlagNames[bit], on_off(d.motorFlags[bit]));
  if (d.nautic.text) f.emplace_back("multiswitch", *d.nautic.text);
  return f;
}

// One frame: a JSON object on one line, or a heading and one "name: value" line per value.
void print_frame(const Fields& heading, const DiagnosisDisplay& d, bool json) {
  Fields all = heading;
  const Fields values = shown_fields(d);
  all.insert(all.end(), values.begin(), values.end());
  if (json) {
    std::string line = "{";
    for (const auto& [name, value] : all)
      line += (line.size() > 1 ? "," : "") + json_quoted(name) + ":" + json_quoted(value);
    std::cout << line << "}\n";
    return;
  }
  for (const auto& [name, value] : all)
    std::cout << name << ": " << replace_all(value, "\n", "\n    ") << '\n';
  std::cout << '\n';
}

// A whole number option within [1, high]; `fallback` when it is missing.
std::optional<long long> count_option(const CliProgram& p, const char* name, long long fallback,
                                      long long high) {
  const std::string text = p.options.option(name);
  if (text.empty()) return fallback;
  const double value = number_rule(text);
  if (!is_number(text) || value != static_cast<double>(static_cast<long long>(value)) ||
      value < 1 || value > static_cast<double>(high)) {
    std::cerr << "--" << name << ": a whole number from 1 to " << high << " is expected\n";
    return std::nullopt;
  }
  return static_cast<long long>(value);
}

bool json_wanted(const CliProgram& p) {
  return p.options.option("json") == "1";
}

bool recording_target_usable(CliProgram& p, const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (!std::filesystem::exists(status)) return true;
  if (!std::filesystem::is_regular_file(std::filesystem::status(path, error))) {
    std::cerr << "diagnose: " << path << ": not a regular file\n";
    return false;
  }
  return replacement_agreed(p.session, path);
}

bool diagnose(CliProgram& p) {
  const auto frames = count_option(p, "frames", 1, kMostFrames);
  if (!frames) return false;
  const std::string record = p.options.option("record");
  // Settled before the port is taken: a recording file that is not a plain file (a pipe would
  // block the command while it holds the port) or that the user has not agreed to replace.
  if (!record.empty() && !recording_target_usable(p, absolute_path(record))) return false;
  CableCli cable(p);
  if (!cable.options_valid()) return false;
  CableLink& link = cable.link();
  DiagnosisPoll poll(link);
  poll.activate(false);
  if (!record.empty() && !poll.recorder().start(absolute_path(record))) {
    std::cerr << "diagnose: cannot write " << record << '\n';
    return false;
  }
  const bool json = json_wanted(p);
  bool pollFailed = false;
  const bool ok = run_cable_command(link, [&] {
    long long shown = 0;
    // A poll fails at most once in a row without ending the command, so this bounds the loop.
    for (long long attempt = 0; shown < *frames && attempt < 2 * *frames + 1; ++attempt) {
      if (attempt > 0) p.host.delay(kPollInterval);
      const PollResult result = poll.tick();
      pollFailed = link.ops().transferFailed;
      if (pollFailed) return;
      if (!result.display) continue;
      ++shown;
      Fields heading = {{"frame", std::to_string(shown)}};
      if (result.recordTime) heading.emplace_back("recordTime", *result.recordTime);
      print_frame(heading, *result.display, json);
    }
  });
  poll.recorder().stop();
  if (pollFailed)
    std::cerr << "diagnose: " << p.session.text(poll.timeout_count() > 1 ? 686 : 687) << '\n';
  return ok;
}

bool play_recording(CliProgram& p, const std::string& path) {
  const auto playback = load_recording(absolute_path(path), p.settings.sdDrive);
  if (!playback) {
    std::cerr << "play-recording: cannot read " << path << '\n';
    return false;
  }
  if (playback->record_count() == 0)
    std::cerr << "play-recording: no complete record in " << path << '\n';
  DiagnosisDecoder decoder;
  const char mark = p.host.decimal_mark();
  for (int n = 1; n <= playback->record_count(); ++n) {
    const Fields heading = {{"record", std::to_string(n)}, {"time", playback->time_text(n, mark)}};
    print_frame(heading, *show_record(*playback, n, decoder, mark, false), json_wanted(p));
  }
  return true;
}

std::optional<int> function_argument(const std::string& text) {
  const double value = number_rule(text);
  if (!is_number(text) || value != static_cast<double>(static_cast<int>(value)) || value < 0 ||
      value >= kFunctionCount) {
    std::cerr << "trigger: FUNCTION is a function number from 0 to " << kFunctionCount - 1 << '\n';
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// The window's user presses again after a failed exchange; the command does so for him, until
// the fifth failure in a row ends it.
CommandResult until_answered(const std::function<CommandResult()>& exchange) {
  CommandResult result = exchange();
  while (result == CommandResult::Failed) result = exchange();
  return result;
}

bool trigger(CliProgram& p, const std::string& functionText, const std::string& state) {
  const auto function = function_argument(functionText);
  if (!function) return false;
  if (state != "on" && state != "off") {
    std::cerr << "trigger: say on or off, not \"" << state << "\"\n";
    return false;
  }
  CableCli cable(p);
  if (!cable.options_valid()) return false;
  CableLink& link = cable.link();
  return run_cable_command(link, [&] {
    RemoteTrigger remote(link);
    bool switched = until_answered([&] { return remote.begin(); }) == CommandResult::Answered &&
                    until_answered([&] {
                      return remote.switch_function(*function, state == "on");
                    }) == CommandResult::Answered;
    remote.end();
    if (!switched) link.ops().transferFailed = true;
  });
}

}  // namespace

std::vector<CliCommand> diagnosis_cli_commands() {
  return {
      {"trigger", 2, 2,
       "trigger FUNCTION on|off  switch a module function from the PC (--device PATH | --port N)",
       [](CliProgram& p, const auto& a) { return trigger(p, a[0], a[1]); }, cable_options()},
      {"diagnose", 0, 0,
       "diagnose                 show the module's live values (--frames N, --record FILE, --json)",
       [](CliProgram& p, const auto&) { return diagnose(p); },
       cable_options({"frames", "record", "json"})},
      {"play-recording",
       1,
       1,
       "play-recording FILE      show each record of a diagnosis recording (--json)",
       [](CliProgram& p, const auto& a) { return play_recording(p, a[0]); },
       {"json"}},
  };
}

}  // namespace sonarik
