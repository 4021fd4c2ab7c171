// The Host of the GUI: message boxes, file dialogs, the busy pointer and waits that keep the
// window alive. What it shows inside the main window (status line, progress bars, caption,
// folder label) goes through a HostView, so the host does not depend on the window class.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "core/host.h"

namespace sonarik {

class HostView {
 public:
  virtual ~HostView() = default;
  virtual void show_status(const std::string& text) = 0;
  virtual std::string shown_status() const = 0;
  virtual void show_progress_bar(int bar, bool visible) = 0;
  virtual void show_progress_value(int bar, double percent) = 0;
  virtual void show_caption(const std::string& caption) = 0;
  virtual void show_project_folder(const std::string& folder) = 0;
  virtual void refresh_from_project() = 0;
  virtual void refresh_recent_menu() = 0;
  virtual void commit_edits() = 0;
  virtual ShownSequences shown_sequences() const { return {}; }
};

struct MessageRequest {
  MessageIcon icon;
  std::string title;
  std::string text;
  MessageButtons buttons;
};

class GuiHost final : public Host {
 public:
  // Scripted answers for tests: when set they replace the box or the dialog.
  using AnswerProvider = std::function<Answer(const MessageRequest&)>;
  using FileProvider =
      std::function<std::optional<std::string>(const FileDialogRequest&, bool forSaving)>;

  GuiHost();

  // The window that owns boxes and dialogs, and the view that shows status and progress.
  void attach(QWidget* window, HostView* view);
  void set_answer_provider(AnswerProvider provider) { answers_ = std::move(provider); }
  void set_file_provider(FileProvider provider) { files_ = std::move(provider); }

  Answer message(MessageIcon icon, const std::string& title, const std::string& text,
                 MessageButtons buttons = MessageButtons::Ok) override;
  void set_status(const std::string& text) override;
  std::string status_text() const override;
  void show_progress(int bar, bool visible) override;
  void set_progress(int bar, double percent) override;
  void set_busy(bool busy) override;
  void pump() override;
  void delay(double seconds) override;
  void pause_for_viewer(double seconds) override { delay(seconds); }
  double monotonic_seconds() override;
  char decimal_mark() const override;
  std::optional<std::string> choose_open_file(const FileDialogRequest& request) override;
  std::optional<std::string> choose_save_file(const FileDialogRequest& request) override;

  void commit_pending_edits() override;
  ShownSequences shown_sequences() const override;
  void set_caption(const std::string& caption) override;
  void set_project_folder_label(const std::string& folder) override;
  void refresh_project_view() override;
  void refresh_recent_files() override;

 private:
  std::optional<std::string> file_dialog(const FileDialogRequest& request, bool forSaving);

  QPointer<QWidget> window_;
  HostView* view_ = nullptr;
  AnswerProvider answers_;
  FileProvider files_;
  QElapsedTimer clock_;
  bool busy_ = false;
};

}  // namespace sonarik
