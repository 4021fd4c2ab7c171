#include "tests/support/recording_host.h"

namespace sonarik::testing {

Answer RecordingHost::message(MessageIcon icon, const std::string& title, const std::string& text,
                              MessageButtons buttons) {
  messages.push_back({icon, title, text, buttons});
  if (!answers.empty()) {
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return first_button(buttons);
}

std::optional<std::string> RecordingHost::choose_open_file(const FileDialogRequest& request) {
  dialogs.push_back(request);
  if (openChoices.empty()) return std::nullopt;
  auto choice = openChoices.front();
  openChoices.pop_front();
  return choice;
}

std::optional<std::string> RecordingHost::choose_save_file(const FileDialogRequest& request) {
  dialogs.push_back(request);
  if (saveChoices.empty()) return std::nullopt;
  auto choice = saveChoices.front();
  saveChoices.pop_front();
  return choice;
}

}  // namespace sonarik::testing
