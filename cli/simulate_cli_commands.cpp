// The sound simulation without a window: a script of throttle moves and button presses rendered
// into a WAV file, with the sound events on stdout for checking what played when.
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/cli_program.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "sim/offline_run.h"
#include "sim/simulation_script.h"
#include "sim/sound_simulation.h"

namespace sonarik {
namespace {

constexpr uintmax_t kLargestScriptBytes = uintmax_t{1} << 20;

const char* event_word(SoundEvent::Kind kind) {
  switch (kind) {
    case SoundEvent::Kind::Start:
      return "start";
    case SoundEvent::Kind::Stop:
      return "stop";
    case SoundEvent::Kind::Rate:
      return "rate";
  }
  return "";
}

void print_event(const SoundEvent& e) {
  std::printf("{\"t\": %.2f, \"event\": \"%s\", \"slot\": %d, \"loop\": %s, \"rate\": %d}\n",
              e.seconds, event_word(e.kind), e.slot, e.loop ? "true" : "false", e.rate);
}

bool simulate(CliProgram& p, const std::string& projectPath) {
  const std::string scriptPath = p.options.option("script");
  const std::string out = p.options.option("out");
  if (scriptPath.empty() || out.empty()) {
    std::cerr << "simulate: --script FILE and --out OUT.wav are needed\n";
    return false;
  }
  // A script is a few lines per second of sound; a device, a pipe or a huge file is refused
  // before it is read.
  std::string text;
  if (!read_file_bytes(native_path(scriptPath), text, kLargestScriptBytes)) {
    std::cerr << "simulate: cannot read " << scriptPath
              << " (a regular file of at most 1 MiB is expected)\n";
    return false;
  }
  const std::string wavPath = absolute_path(out);
  if (!output_is_not_input(wavPath, {absolute_path(projectPath), native_path(scriptPath)},
                           "simulate"))
    return false;
  const SimulationScript script = parse_simulation_script(text);
  if (script.error) {
    std::cerr << scriptPath << ":" << script.error->line << ": " << script.error->message
              << "; nothing written\n";
    return false;
  }
  if (!load_project(p.project, p.session, absolute_path(projectPath))) return false;
  SimulationSetup setup;
  if (auto failure = prepare_simulation(p.project, p.session, setup)) {
    std::cerr << simulation_failure_text(*failure, p.session) << '\n';
    return false;
  }
  Mixer mixer;
  SoundSimulation simulation(p.project, p.session, mixer, setup);
  if (!p.options.option("trace").empty()) simulation.set_trace(print_event);
  const auto samples = run_simulation_script(simulation, mixer, script.events);
  std::fflush(stdout);
  if (const auto error = write_wav_file(wavPath, samples)) {
    std::cerr << "simulate: cannot write " << out << ": " << error.message() << '\n';
    return false;
  }
  return true;
}

}  // namespace

std::vector<CliCommand> simulate_cli_commands() {
  return {
      {"simulate",
       1,
       1,
       "simulate PROJECT --script FILE --out OUT.wav [--trace]  play a script of throttle and "
       "button events into a WAV file",
       [](CliProgram& p, const auto& a) { return simulate(p, a[0]); },
       {"script", "out", "trace"}},
  };
}

}  // namespace sonarik
