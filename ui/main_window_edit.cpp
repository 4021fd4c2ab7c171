// The Edit menu: undo and redo of the project's content, and finding a setting of the
// configuration page by its CV number or caption; the project check before a write, whose
// findings lead to the same places.
#include <QAction>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "image/setting_search.h"
#include "image/sound_list_pages.h"
#include "sdcard/project_check.h"
#include "ui/config_page.h"
#include "ui/find_setting_dialogs.h"
#include "ui/findings_window.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

enum Text {
  kUndoWord = 1531,
  kRedoWord = 1532,
  kFindTitle = 1534,
  kNothingFound = 1536,
  kEditWord = 1538,
  kCheckTitle = 1539,
  kWriteAnyway = 1540,
};

constexpr int kConfigPage = 6;
constexpr int kHighlightMilliseconds = 1500;

}  // namespace

void MainWindow::record_edit(const QString& step) {
  history_.record(context_.project, std_text(step));
  show_history();
}

void MainWindow::undo_edit() {
  if (busy()) return;
  commit_edits();
  // An edit of a page that does not name its steps becomes a step of its own first, so undo
  // takes back exactly that.
  history_.record(context_.project, context_.session.text(kEditWord));
  if (history_.undo(context_.project)) refresh_from_project();
  show_history();
}

void MainWindow::redo_edit() {
  if (busy()) return;
  if (history_.redo(context_.project)) refresh_from_project();
  show_history();
}

void MainWindow::restart_history() {
  // A load or new project that did not happen (cancelled, refused) keeps the history.
  if (context_.project.changed) return;
  history_.reset(context_.project);
  show_history();
}

void MainWindow::show_history() {
  const Session& s = context_.session;
  const auto entry = [](const std::string& word, const std::string& step) {
    return qt(step.empty() ? word : word + ": " + step);
  };
  menus_.undo->setText(entry(s.text(kUndoWord), history_.undo_name()));
  menus_.redo->setText(entry(s.text(kRedoWord), history_.redo_name()));
  menus_.undo->setEnabled(history_.can_undo() || context_.project.changed);
  menus_.redo->setEnabled(history_.can_redo());
  show_changed_mark();
}

void MainWindow::find_setting() {
  if (busy()) return;
  const Session& s = context_.session;
  const auto query = find_query_dialog(s.texts, this);
  if (query->exec() != QDialog::Accepted || query->textValue().trimmed().isEmpty()) return;
  const std::string words = std_text(query->textValue());
  const std::vector<SettingMatch> matches = find_settings(s.texts, words);
  if (matches.empty()) {
    s.host.message(MessageIcon::Information, s.text(kFindTitle), s.text(kNothingFound) + words);
    return;
  }
  int chosen = 0;
  if (matches.size() > 1) {
    const auto choice = find_choice_dialog(s.texts, matches, this);
    if (choice->exec() != QDialog::Accepted) return;
    chosen = static_cast<int>(choice->comboBoxItems().indexOf(choice->textValue()));
    if (chosen < 0) return;
  }
  configPage_->ensure_built(matches[chosen].tab);
  show_setting(matches[chosen].control.text());
}

// Shows the tabs the control sits in, from the page down to its sub tab, and marks it briefly.
void MainWindow::show_setting(const std::string& objectName) {
  show_page(kConfigPage);
  QWidget* control = configPage_->findChild<QWidget*>(qt(objectName));
  if (!control) return;
  for (QWidget* child = control; child && child != configPage_; child = child->parentWidget()) {
    auto* strip = qobject_cast<QTabWidget*>(
        child->parentWidget() ? child->parentWidget()->parentWidget() : nullptr);
    if (strip && strip->indexOf(child) >= 0) strip->setCurrentWidget(child);
  }
  control->setFocus(Qt::OtherFocusReason);
  const QString before = control->styleSheet();
  control->setStyleSheet(before + " *{background-color: #ffe680;}");
  QTimer::singleShot(kHighlightMilliseconds, control,
                     [control, before] { control->setStyleSheet(before); });
}

bool MainWindow::check_allows_writing() {
  commit_edits();
  Session& s = context_.session;
  const std::vector<Finding> findings = check_project(context_.project, s);
  const bool anyWorthShowing = std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity != Severity::Note;
  });
  if (!anyWorthShowing) return true;
  show_findings(findings);
  if (!has_error(findings)) return true;
  return s.host.message(MessageIcon::Question, s.text(kCheckTitle), s.text(kWriteAnyway),
                        MessageButtons::YesNo) == Answer::Yes;
}

void MainWindow::show_project_check() {
  if (busy()) return;
  commit_edits();
  show_findings(check_project(context_.project, context_.session));
}

void MainWindow::show_findings(const std::vector<Finding>& findings) {
  if (!findings_)
    findings_ = new FindingsWindow(this, [this](const Finding& f) { show_finding(f); });
  findings_->show_findings(findings, context_.session);
}

void MainWindow::show_finding(const Finding& finding) {
  if (finding.cv >= 0) {
    if (const auto control = control_for_cv(finding.cv)) {
      for (int t = 0; t < ConfigPage::kTabCount; ++t) configPage_->ensure_built(t);
      show_setting(control->text());
    }
    return;
  }
  // A sound slot: the first sound page that lists it.
  for (int page = 1; page < kConfigPage; ++page) {
    const auto pageSlots = sound_page_slots(page);
    if (std::find(pageSlots.begin(), pageSlots.end(), finding.slot) != pageSlots.end()) {
      show_page(page);
      return;
    }
  }
}

}  // namespace sonarik
