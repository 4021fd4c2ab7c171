// The sound simulation without a window: a script of throttle moves and button presses, or a
// diagnosis recording of a drive, rendered into a WAV file, with the sound events on stdout for
// checking what played when.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_program.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/text.h"
#include "link/diagnosis_recording.h"
#include "sim/offline_run.h"
#include "sim/recorded_inputs.h"
#include "sim/simulation_script.h"
#include "sim/sound_simulation.h"

namespace sonarik {
namespace {

// A script is a few lines per second of sound: a larger file is refused before it is read.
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

// The card's own recording holds 100 records a second, one the PC wrote 20.
int records_per_second(const std::string& path) {
  return iequals(file_name_part(path), kCardRecordingName) ? kCardRecordsPerSecond
                                                           : kPcRecordsPerSecond;
}

// The events of the run: the script as written, or the recording's inputs at their times.
std::optional<std::vector<ScriptEvent>> run_events(const CliProgram& p, const std::string& source,
                                                   bool fromRecording,
                                                   const DrivingInputs& driving) {
  std::string bytes;
  // A recording longer than the longest run is only read as far as it is rendered.
  const uintmax_t largest = fromRecording ? static_cast<uintmax_t>(kLongestScriptSeconds) *
                                                kCardRecordsPerSecond * kDiagnosisFrameSize * 2
                                          : kLargestScriptBytes;
  // A device or a pipe is refused too: it could block or never end.
  if (!read_file_bytes(native_path(source), bytes, largest)) {
    std::cerr << "simulate: cannot read " << source << " (a regular file of at most "
              << largest / 1024 << " KiB is expected)\n";
    return std::nullopt;
  }
  if (!fromRecording) {
    const SimulationScript script = parse_simulation_script(bytes);
    if (script.error) {
      std::cerr << source << ":" << script.error->line << ": " << script.error->message
                << "; nothing written\n";
      return std::nullopt;
    }
    return script.events;
  }
  RecordingScript recording =
      recording_script(bytes, records_per_second(source), p.project, driving);
  for (const std::string& note : recording.notes)
    std::cerr << "note: " << source << ": " << note << '\n';
  if (recording.error) {
    std::cerr << "simulate: " << source << ": " << *recording.error << "; nothing written\n";
    return std::nullopt;
  }
  return std::move(recording.events);
}

bool simulate(CliProgram& p, const std::string& projectPath) {
  const std::string scriptPath = p.options.option("script");
  const std::string recordingPath = p.options.option("recording");
  const std::string out = p.options.option("out");
  if (scriptPath.empty() == recordingPath.empty() || out.empty()) {
    std::cerr << "simulate: --script FILE or --recording FILE.dat, and --out OUT.wav are needed\n";
    return false;
  }
  const bool fromRecording = !recordingPath.empty();
  const std::string source = fromRecording ? recordingPath : scriptPath;
  const std::string wavPath = absolute_path(out);
  if (!output_is_not_input(wavPath, {absolute_path(projectPath), absolute_path(source)},
                           "simulate"))
    return false;
  // A script is checked before the project is read, so a typing error is reported at once.
  std::optional<std::vector<ScriptEvent>> events;
  if (!fromRecording && !(events = run_events(p, source, false, {}))) return false;
  if (!load_project(p.project, p.session, absolute_path(projectPath))) return false;
  SimulationSetup setup;
  if (auto failure = prepare_simulation(p.project, p.session, setup)) {
    std::cerr << simulation_failure_text(*failure, p.session) << '\n';
    return false;
  }
  Mixer mixer;
  SoundSimulation simulation(p.project, p.session, mixer, setup);
  if (fromRecording && !(events = run_events(p, source, true, simulation.inputs()))) return false;
  if (!p.options.option("trace").empty()) simulation.set_trace(print_event);
  const auto samples = run_simulation_script(simulation, mixer, *events);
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
       "simulate PROJECT (--script FILE | --recording FILE.dat) --out OUT.wav [--trace]  play a "
       "script of throttle and button events, or a diagnosis recording, into a WAV file",
       [](CliProgram& p, const auto& a) { return simulate(p, a[0]); },
       {"script", "recording", "out", "trace"}},
  };
}

}  // namespace sonarik
