#include "sim/simulation_script.h"

#include <charconv>
#include <sstream>

#include "core/text.h"
#include "sim/sound_simulation.h"

namespace sonarik {
namespace {

using Action = ScriptEvent::Action;

std::optional<int> whole_in(const std::string& word, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<double> seconds_of(const std::string& word) {
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !(value >= 0))
    return std::nullopt;
  return value;
}

std::optional<bool> switch_of(const std::string& word, const char* onWord, const char* offWord) {
  if (word == onWord) return true;
  if (word == offWord) return false;
  return std::nullopt;
}

// Reads the words after the time into `event`; returns what is wrong, or an empty text.
std::string read_action(const std::vector<std::string>& words, ScriptEvent& event) {
  const std::string& action = words[1];
  const size_t arguments = words.size() - 2;
  const auto need = [&](size_t n) {
    return arguments == n ? std::string() : action + " takes " + std::to_string(n) + " argument(s)";
  };
  if (action == "end") {
    event.action = Action::End;
    return need(0);
  }
  if (action == "sound1" || action == "sound2") {
    if (auto wrong = need(1); !wrong.empty()) return wrong;
    const auto on = switch_of(words[2], "on", "off");
    if (!on) return action + " takes on or off";
    event.action = action == "sound1" ? Action::Sound1 : Action::Sound2;
    event.on = *on;
    return {};
  }
  if (action == "throttle" || action == "throttle2") {
    if (auto wrong = need(1); !wrong.empty()) return wrong;
    const auto value = whole_in(words[2], 0, 255);
    if (!value) return action + " takes a value 0 to 255";
    event.action = action == "throttle" ? Action::Throttle : Action::Throttle2;
    event.value = *value;
    return {};
  }
  if (action == "press" || action == "release") {
    if (auto wrong = need(1); !wrong.empty()) return wrong;
    const auto button = whole_in(words[2], 1, kAdditionalButtons);
    if (!button) return action + " takes a button 1 to 30";
    event.action = action == "press" ? Action::Press : Action::Release;
    event.value = *button - 1;
    return {};
  }
  if (action == "key") {
    if (auto wrong = need(2); !wrong.empty()) return wrong;
    const auto button = key_button(words[2]);
    if (!button) return "unknown key " + words[2] + " (F1 to F10, 0 to 9)";
    const auto down = switch_of(words[3], "down", "up");
    if (!down) return "key takes down or up";
    event.action = Action::Key;
    event.value = *button;
    event.on = *down;
    return {};
  }
  return "unknown action " + action;
}

}  // namespace

SimulationScript parse_simulation_script(std::string_view text) {
  SimulationScript script;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string trimmed = trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::istringstream in(trimmed);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    const auto fail = [&](std::string message) {
      script.events.clear();
      script.error = ScriptError{number, std::move(message)};
      return script;
    };
    if (words.size() < 2) return fail("expected TIME ACTION [ARGUMENT]");
    ScriptEvent event;
    const auto seconds = seconds_of(words[0]);
    if (!seconds || *seconds > kLongestScriptSeconds)
      return fail("the time must be a number of seconds from 0 to " +
                  std::to_string(static_cast<int>(kLongestScriptSeconds)));
    if (!script.events.empty() && *seconds < script.events.back().seconds)
      return fail("the time lies before the time of the line above");
    event.seconds = *seconds;
    if (std::string wrong = read_action(words, event); !wrong.empty()) return fail(wrong);
    script.events.push_back(event);
  }
  return script;
}

}  // namespace sonarik
