#include "ui/partner_test_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "image/function_catalogue.h"
#include "ui/accessible_names.h"
#include "ui/function_chooser_dialog.h"
#include "ui/function_picker.h"
#include "ui/main_context.h"
#include "ui/present_window.h"
#include "ui/qt_text.h"

namespace sonarik {

PartnerTestWindow::PartnerTestWindow(MainContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(context),
      cable_(context.session),
      partner_(cable_.link) {
  setObjectName("frm_mardolin");
  setWindowTitle("Mardolin - Test");
  setWindowModality(Qt::ApplicationModal);
  build();
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, &PartnerTestWindow::tick);
}

void PartnerTestWindow::build() {
  auto* grid = new QGridLayout(this);
  picker_ = new FunctionPickerControl(FunctionPickerControl::Kind::Function, 0, this);
  picker_->setMinimumWidth(260);
  connect(picker_, &FunctionPickerControl::clicked, this, &PartnerTestWindow::choose_function);
  grid->addWidget(picker_, 0, 0, 1, 3);
  const auto button = [this, grid](const char* name, const char* text, int column) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    grid->addWidget(b, 1, column);
    return b;
  };
  QPushButton* off = button("cmd_function(0)", "aus", 0);
  QPushButton* on = button("cmd_function(1)", "ein", 1);
  QPushButton* momentary = button("cmd_rs232", "statisch", 2);
  connect(off, &QPushButton::clicked, this, [this] { frames().switch_function(false); });
  connect(on, &QPushButton::clicked, this, [this] { frames().switch_function(true); });
  connect(momentary, &QPushButton::pressed, this, [this] { frames().switch_function(true); });
  connect(momentary, &QPushButton::released, this, [this] { frames().switch_function(false); });

  const auto slider = [this, grid](const char* name, const char* caption, int maximum, int row) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    grid->addWidget(label, row, 0);
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(name);
    label_field(*label, *s);
    s->setRange(0, maximum);
    s->setMinimumWidth(240);
    grid->addWidget(s, row, 1, 1, 2);
    return s;
  };
  speed_ = slider("sli_speed", "Geschwindigkeit", PartnerFrames::kSpeedSliderMaximum, 2);
  volume_ = slider("sli_volume", "Lautstärke", PartnerFrames::kVolumeSliderMaximum, 3);
  connect(speed_, &QSlider::valueChanged, this, [this](int v) { frames().set_speed(v); });
  connect(volume_, &QSlider::valueChanged, this, [this](int v) { frames().set_volume(v); });
}

void PartnerTestWindow::open() {
  cable_.link.device = context_.session.settings.serialDevice;
  partner_.open();
  apply_captions();
  present_window(*this);
  timer_->start();
}

void PartnerTestWindow::apply_captions() {
  show_function(PartnerFrames::kFirstFunction);
  const QSignalBlocker quietSpeed(speed_);
  const QSignalBlocker quietVolume(volume_);
  speed_->setValue(0);
  volume_->setValue(0);
}

void PartnerTestWindow::show_function(int function) {
  frames().choose_function(function);
  picker_->set_funktion_nr(function);
  picker_->set_funktion(qt(funktion_2_cmb(context_.project, context_.session.texts, function)));
}

void PartnerTestWindow::choose_function() {
  FunctionChooserDialog& chooser = FunctionChooserDialog::of(this);
  chooser.apply_captions(context_.project, context_.session.texts);
  const int current = picker_->funktion_nr();
  chooser.preset(current);
  // The partner device knows every function number below the "on" mark of its frame.
  chooser.set_enabled_options([](int f) { return f >= 0 && f < 128; });
  show_function(chooser.run(current));
}

void PartnerTestWindow::tick() {
  if (!partner_.tick()) close();
}

void PartnerTestWindow::closeEvent(QCloseEvent* event) {
  timer_->stop();
  partner_.close();
  event->accept();
}

}  // namespace sonarik
