// The main window's entries that open the cable windows: diagnosis (cable, SD card, module
// test), remote trigger and partner test.
#include <QAction>
#include <QPushButton>

#include "ui/cable_area.h"
#include "ui/diagnosis_window.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/partner_test_window.h"
#include "ui/remote_trigger_window.h"

namespace sonarik {

void MainWindow::connect_cable_windows() {
  const auto diagnosis = [this](DiagnosisSource source) {
    return [this, source] {
      if (!busy()) open_diagnosis(source, false);
    };
  };
  connect(menus_.diagnose, &QAction::triggered, this, diagnosis(DiagnosisSource::Cable));
  connect(cable_->diagnosis_button(), &QPushButton::clicked, this,
          diagnosis(DiagnosisSource::Cable));
  connect(menus_.diagnoseSd, &QAction::triggered, this, diagnosis(DiagnosisSource::SdCard));
  connect(menus_.rs232Function, &QAction::triggered, this, [this] {
    if (!busy()) open_remote_trigger();
  });
  connect(menus_.mardolin, &QAction::triggered, this, [this] {
    if (!busy()) open_partner_test();
  });
}

DiagnosisWindow& MainWindow::diagnosis_window() {
  if (!diagnosis_) {
    diagnosis_ = new DiagnosisWindow(context_, this);
    connect(diagnosis_, &DiagnosisWindow::tablePositionChanged, &context_.notifier,
            &MainNotifier::liveTablePositionChanged);
  }
  return *diagnosis_;
}

RemoteTriggerWindow& MainWindow::remote_trigger_window() {
  if (!remoteTrigger_) remoteTrigger_ = new RemoteTriggerWindow(context_, this);
  return *remoteTrigger_;
}

PartnerTestWindow& MainWindow::partner_test_window() {
  if (!partnerTest_) partnerTest_ = new PartnerTestWindow(context_, this);
  return *partnerTest_;
}

void MainWindow::open_diagnosis(DiagnosisSource source, bool testMode) {
  DiagnosisWindow& window = diagnosis_window();
  if (window.diagnosis_active()) return;
  window.open(source, testMode);
}

void MainWindow::open_remote_trigger() {
  RemoteTriggerWindow& window = remote_trigger_window();
  if (!window.isVisible()) window.open();
}

void MainWindow::open_partner_test() {
  PartnerTestWindow& window = partner_test_window();
  if (!window.isVisible()) window.open();
}

std::optional<int> MainWindow::live_table_position() const {
  return diagnosis_ ? diagnosis_->table_position() : std::nullopt;
}

}  // namespace sonarik
