// The script of an offline simulation run: one event per line, "TIME ACTION [ARGUMENT]", TIME in
// seconds; lines starting with "#" and empty lines are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonarik {

// A run renders at most this long, so a mistyped time cannot fill the disk.
inline constexpr double kLongestScriptSeconds = 600;

struct ScriptEvent {
  enum class Action { Sound1, Sound2, Throttle, Throttle2, Press, Release, Key, End };
  double seconds = 0;
  Action action = Action::End;
  int value = 0;    // throttle value, button 0..29
  bool on = false;  // sound on, key down
  bool operator==(const ScriptEvent&) const = default;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct SimulationScript {
  std::vector<ScriptEvent> events;  // in time order
  std::optional<ScriptError> error;
};

SimulationScript parse_simulation_script(std::string_view text);

}  // namespace sonarik
