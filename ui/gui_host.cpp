#include "ui/gui_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <cmath>

#include "ui/qt_text.h"

namespace sonarik {
namespace {

QMessageBox::Icon box_icon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Critical:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons box_buttons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

Answer answer_of(int button, MessageButtons buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    default:
      // A box closed by its frame: the safe answer, as Escape gives.
      return buttons == MessageButtons::Ok      ? Answer::Ok
             : buttons == MessageButtons::YesNo ? Answer::No
                                                : Answer::Cancel;
  }
}

}  // namespace

GuiHost::GuiHost() {
  clock_.start();
}

void GuiHost::attach(QWidget* window, HostView* view) {
  window_ = window;
  view_ = view;
}

Answer GuiHost::message(MessageIcon icon, const std::string& title, const std::string& text,
                        MessageButtons buttons) {
  if (answers_) return answers_({icon, title, text, buttons});
  // A message must be readable whatever long operation showed it.
  const bool wasBusy = busy_;
  if (wasBusy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  QMessageBox box(box_icon(icon), qt(title), qt(text), box_buttons(buttons), window_);
  box.setDefaultButton(buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
                           ? QMessageBox::Yes
                           : QMessageBox::Ok);
  const Answer answer = answer_of(box.exec(), buttons);
  if (wasBusy) QApplication::restoreOverrideCursor();
  return answer;
}

void GuiHost::set_status(const std::string& text) {
  if (view_) view_->show_status(text);
}

std::string GuiHost::status_text() const {
  return view_ ? view_->shown_status() : std::string();
}

void GuiHost::show_progress(int bar, bool visible) {
  if (view_) view_->show_progress_bar(bar, visible);
}

void GuiHost::set_progress(int bar, double percent) {
  if (view_) view_->show_progress_value(bar, percent);
}

void GuiHost::set_busy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void GuiHost::pump() {
  QCoreApplication::processEvents();
}

void GuiHost::delay(double seconds) {
  if (!(seconds > 0)) {
    pump();
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(std::lround(seconds * 1000)), &loop, &QEventLoop::quit);
  loop.exec();
}

double GuiHost::monotonic_seconds() {
  return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

char GuiHost::decimal_mark() const {
  const QString mark = QLocale().decimalPoint();
  return mark == QStringLiteral(",") ? ',' : '.';
}

std::optional<std::string> GuiHost::choose_open_file(const FileDialogRequest& request) {
  return file_dialog(request, false);
}

std::optional<std::string> GuiHost::choose_save_file(const FileDialogRequest& request) {
  return file_dialog(request, true);
}

std::optional<std::string> GuiHost::file_dialog(const FileDialogRequest& request, bool forSaving) {
  if (files_) return files_(request, forSaving);
  QFileDialog dialog(window_);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDirectory(qt(request.startFolder));
  if (!request.filter.empty()) dialog.setNameFilter(qt(request.filter));
  dialog.setDefaultSuffix(qt(request.defaultExtension));
  if (!request.fileName.empty()) dialog.selectFile(qt(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

void GuiHost::commit_pending_edits() {
  if (view_) view_->commit_edits();
}

ShownSequences GuiHost::shown_sequences() const {
  return view_ ? view_->shown_sequences() : ShownSequences{};
}

void GuiHost::set_caption(const std::string& caption) {
  if (view_) view_->show_caption(caption);
}

void GuiHost::set_project_folder_label(const std::string& folder) {
  if (view_) view_->show_project_folder(folder);
}

void GuiHost::refresh_project_view() {
  if (view_) view_->refresh_from_project();
}

void GuiHost::refresh_recent_files() {
  if (view_) view_->refresh_recent_menu();
}

}  // namespace sonarik
