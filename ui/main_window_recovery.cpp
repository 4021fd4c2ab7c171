// The recovery copy of unsaved work: kept while the project has unsaved changes, so that a crash
// or a killed session loses nothing that was on screen more than a moment before.
#include <QTimer>

#include "core/project_recovery.h"
#include "core/recovery_store.h"
#include "ui/main_context.h"
#include "ui/main_window.h"

namespace sonarik {
namespace {

// The copy follows an edit within this time; a burst of edits (typing, dragging) costs one
// write per interval, not one per keystroke.
constexpr int kRecoveryIntervalMs = 2000;

}  // namespace

void MainWindow::keep_recovery_in(const std::string& folder) {
  recovery_ = std::make_unique<RecoveryStore>(folder);
  if (!recovery_->active()) {
    recovery_.reset();
    return;
  }
  recoveryTimer_ = new QTimer(this);
  recoveryTimer_->setObjectName("recoveryTimer");
  recoveryTimer_->setInterval(kRecoveryIntervalMs);
  connect(recoveryTimer_, &QTimer::timeout, this, &MainWindow::keep_recovery_copy);
}

void MainWindow::keep_recovery_copy() {
  if (!recovery_) return;
  const Project& project = context_.project;
  if (!project.changed) {
    if (!recoveryBytes_.empty()) recovery_->discard();
    recoveryBytes_.clear();
    return;
  }
  // A command that runs may have the project half done; its end brings the next copy.
  if (busy()) return;
  // Made here, where the project lives; written on the store's worker.
  std::string bytes = recovery_copy_bytes(project, context_.session.host.decimal_mark());
  if (bytes == recoveryBytes_) return;
  recoveryBytes_ = bytes;
  recovery_->keep(std::move(bytes), project.filePath, diskStamp_);
}

}  // namespace sonarik
