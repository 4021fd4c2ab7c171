// How logic talks to the user. The GUI implements it with windows, the command line with the
// console, tests with a recording host that scripts answers.
#pragma once

#include <optional>
#include <string>

namespace sonarik {

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
  std::string startFolder;
  std::string defaultExtension;  // without the dot
  std::string filter;            // the filter text of the language table
  std::string fileName;          // proposed name
};

// The output and function sequence (1..8) the sequence editors show.
struct ShownSequences {
  int output = 1;
  int function = 1;
};

// The answer of a box's first button (OK or Yes): what a user who just presses Enter gives.
Answer first_button(MessageButtons buttons);

class Host {
 public:
  virtual ~Host() = default;

  virtual Answer message(MessageIcon icon, const std::string& title, const std::string& text,
                         MessageButtons buttons = MessageButtons::Ok) = 0;
  // A box that tells something and stops nothing: the operation goes on and can still succeed.
  // A window shows it as any box with that icon; a console must not call it an error.
  virtual void notice(MessageIcon icon, const std::string& title, const std::string& text) {
    message(icon, title, text, MessageButtons::Ok);
  }
  virtual void set_status(const std::string& text) = 0;
  // The status line as it reads now; a host that keeps no line gives an empty text.
  virtual std::string status_text() const { return {}; }
  // Adds to what the status line says, so a message that was there stays readable.
  void append_status(const std::string& text) { set_status(status_text() + text); }
  // Bar 1 is the main progress bar, bar 2 the second one with its label.
  virtual void show_progress(int bar, bool visible) = 0;
  virtual void set_progress(int bar, double percent) = 0;
  virtual void set_busy(bool busy) = 0;  // the hourglass pointer
  // Lets the event loop run once.
  virtual void pump() = 0;
  // Waits while the event loop keeps running.
  virtual void delay(double seconds) = 0;
  // A wait that only lets a person see a finished progress bar or read an estimate. Nothing
  // but the eye needs it, so a host without a window skips it and scripts stay quick.
  virtual void pause_for_viewer(double /*seconds*/) {}
  // Seconds on a monotonic clock, so waits also end correctly across midnight.
  virtual double monotonic_seconds() = 0;
  virtual char decimal_mark() const = 0;
  virtual std::optional<std::string> choose_open_file(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> choose_save_file(const FileDialogRequest& request) = 0;

  // View updates the logic asks for; a host without a window may ignore them.
  // Editors commit the field being edited and the open sequence grids into the model.
  virtual void commit_pending_edits() {}
  // A program without sequence editors shows the first of each, as after start-up.
  virtual ShownSequences shown_sequences() const { return {}; }
  virtual void set_caption(const std::string& /*caption*/) {}
  virtual void set_project_folder_label(const std::string& /*folder*/) {}
  virtual void refresh_project_view() {}
  virtual void refresh_recent_files() {}
};

}  // namespace sonarik
