#include "ui/remote_trigger_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPushButton>

#include "image/function_catalogue.h"
#include "ui/accessible_names.h"
#include "ui/function_chooser_dialog.h"
#include "ui/function_picker.h"
#include "ui/main_context.h"
#include "ui/present_window.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kCaptionText = 537;
// Momentary, latch on, latch off.
constexpr std::array<int, 3> kButtonTexts = {538, 539, 540};
constexpr std::array<const char*, 3> kButtonNames = {"cmd_statisch", "cmd_memory_ein",
                                                     "cmd_memory_aus"};
constexpr int kFirstPicker = 300;

QString row_prefix(int row) {
  return QString("%1: ").arg(row + 1);
}

}  // namespace

RemoteTriggerWindow::RemoteTriggerWindow(MainContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(context),
      cable_(context.session),
      trigger_(cable_.link) {
  setObjectName("frm_rs232_function");
  setWindowModality(Qt::ApplicationModal);
  build();
}

void RemoteTriggerWindow::build() {
  auto* grid = new QGridLayout(this);
  for (int row = 0; row < kRemoteRowCount; ++row) {
    auto* picker = pickers_[row] =
        new FunctionPickerControl(FunctionPickerControl::Kind::Function, kFirstPicker + row, this);
    picker->setMinimumWidth(260);
    grid->addWidget(picker, row, 0);
    connect(picker, &FunctionPickerControl::clicked, this, [this, row] { choose_function(row); });
    for (int b = 0; b < 3; ++b) {
      auto* button = buttons_[row][b] = new QPushButton(this);
      button->setObjectName(QString("%1(%2)").arg(kButtonNames[b]).arg(row));
      grid->addWidget(button, row, 1 + b);
    }
    // The momentary button holds the function on exactly as long as it is pressed.
    connect(buttons_[row][0], &QPushButton::pressed, this, [this, row] { switch_row(row, true); });
    connect(buttons_[row][0], &QPushButton::released, this,
            [this, row] { switch_row(row, false); });
    connect(buttons_[row][1], &QPushButton::clicked, this, [this, row] { switch_row(row, true); });
    connect(buttons_[row][2], &QPushButton::clicked, this, [this, row] { switch_row(row, false); });
  }
}

bool RemoteTriggerWindow::open() {
  cable_.link.device = context_.session.settings.serialDevice;
  closeRequested_ = ended_ = false;
  if (!cable_.port.is_open() && !rs232_port_open(cable_.link)) return false;
  apply_captions();
  present_window(*this);
  finish(trigger_.begin());
  return true;
}

void RemoteTriggerWindow::apply_captions() {
  const Session& s = context_.session;
  setWindowTitle(qt(s.text(kCaptionText)));
  for (int row = 0; row < kRemoteRowCount; ++row) {
    show_function(row, remote_function(s.settings, row + 1));
    for (int b = 0; b < 3; ++b) {
      buttons_[row][b]->setText(qt(s.text(kButtonTexts[b])));
      // Every row has the same three buttons: the row's number tells them apart for a reader.
      name_control(*buttons_[row][b], row_prefix(row) + buttons_[row][b]->text());
    }
  }
}

void RemoteTriggerWindow::switch_row(int row, bool on) {
  finish(trigger_.switch_function(row_function(row), on));
}

void RemoteTriggerWindow::finish(CommandResult result) {
  if (result == CommandResult::Ended) ended_ = true;
  if (ended_ || closeRequested_) close();
}

int RemoteTriggerWindow::row_function(int row) const {
  return pickers_[row]->funktion_nr();
}

void RemoteTriggerWindow::show_function(int row, int function) {
  FunctionPickerControl* picker = pickers_[row];
  picker->set_funktion_nr(function);
  picker->set_funktion(qt(funktion_2_cmb(context_.project, context_.session.texts, function)));
  picker->setToolTip(qt(funktion_tooltip(context_.project, function)));
  name_control(*picker, row_prefix(row) + picker->funktion());
}

void RemoteTriggerWindow::set_row_function(int row, int function) {
  AppSettings& settings = context_.session.settings;
  show_function(row, function);
  settings.remoteFunctions[row] = static_cast<int16_t>(function);
  write_remote_function(settings, row + 1);
}

void RemoteTriggerWindow::choose_function(int row) {
  FunctionChooserDialog& chooser = FunctionChooserDialog::of(this);
  chooser.apply_captions(context_.project, context_.session.texts);
  const int current = row_function(row);
  chooser.prepare(context_.project.cv, {PickerWindow::RemoteTrigger, row + 1}, current);
  set_row_function(row, chooser.run(current));
}

void RemoteTriggerWindow::closeEvent(QCloseEvent* event) {
  // An exchange still waits for its reply; the window closes when it ends.
  if (trigger_.busy()) {
    closeRequested_ = true;
    event->ignore();
    return;
  }
  trigger_.end();
  event->accept();
}

}  // namespace sonarik
