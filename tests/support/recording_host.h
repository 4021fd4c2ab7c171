// A Host for tests: records every message, status text and progress change, and answers
// questions from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/host.h"

namespace sonarik::testing {

struct RecordedMessage {
  MessageIcon icon;
  std::string title;
  std::string text;
  MessageButtons buttons;
};

class RecordingHost : public Host {
 public:
  std::vector<RecordedMessage> messages;
  std::vector<std::string> statuses;
  std::vector<std::string> captions;
  std::vector<std::string> folderLabels;
  std::deque<Answer> answers;  // taken in order; when empty the first button's answer
  std::deque<std::optional<std::string>> openChoices;
  std::deque<std::optional<std::string>> saveChoices;
  std::vector<FileDialogRequest> dialogs;
  double clock = 0;
  char mark = ',';
  int pumps = 0;
  double lastProgress[3] = {0, 0, 0};

  Answer message(MessageIcon icon, const std::string& title, const std::string& text,
                 MessageButtons buttons) override;
  void set_status(const std::string& text) override { statuses.push_back(text); }
  std::string status_text() const override { return statuses.empty() ? "" : statuses.back(); }
  void show_progress(int, bool) override {}
  void set_progress(int bar, double percent) override { lastProgress[bar] = percent; }
  void set_busy(bool) override {}
  void pump() override { ++pumps; }
  void delay(double seconds) override { clock += seconds; }
  double monotonic_seconds() override { return clock; }
  char decimal_mark() const override { return mark; }
  std::optional<std::string> choose_open_file(const FileDialogRequest& request) override;
  std::optional<std::string> choose_save_file(const FileDialogRequest& request) override;
  void set_caption(const std::string& caption) override { captions.push_back(caption); }
  void set_project_folder_label(const std::string& folder) override {
    folderLabels.push_back(folder);
  }
};

}  // namespace sonarik::testing
