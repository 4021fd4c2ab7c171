#include "ui/diagnosis_panels.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/language_table.h"
#include "ui/accessible_names.h"
#include "ui/pulse_bar_widget.h"
#include "ui/qt_text.h"

namespace sonarik {

// A labelled value box: the label's object name, its caption (a language text number) with what
// follows it, the box and the text it shows.
struct DiagnosisPanels::ValueRow {
  const char* label;
  int text;
  const char* fixed;
  const char* box;
  std::string DiagnosisDisplay::*value;
};

namespace {
using ValueRow = DiagnosisPanels::ValueRow;

const QColor kLampOn(0, 192, 0);
const QColor kLampOff(0xC0, 0xC0, 0xC0);

constexpr ValueRow kMotorRows[] = {
    {"Label1(15)", 156, "", "txt_ankerspannung", &DiagnosisDisplay::motorVoltage},
    {"Label1(12)", 157, "", "txt_sollwert", &DiagnosisDisplay::motorTarget},
    {"Label1(13)", 158, "", "txt_istwert", &DiagnosisDisplay::motorActual},
    {"Label1(32)", 69, ":", "txt_pwm", &DiagnosisDisplay::motorPwm},
    {"Label1(34)", 633, "", "txt_bremspwm", &DiagnosisDisplay::brakePwm},
    {"Label3(11)", 232, "", "txt_fehlercode", &DiagnosisDisplay::errorCode},
};

constexpr ValueRow kMiscellaneousRows[] = {
    {"Label3(0)", 663, "", "txt_temperatur", &DiagnosisDisplay::temperature},
    {"Label3(1)", 667, "", "txt_poti", &DiagnosisDisplay::potentiometer},
    {"Label3(2)", 668, "", "txt_battery", &DiagnosisDisplay::battery},
    {"lab_unterspannung", 1204, "", "txt_unterspannung", &DiagnosisDisplay::batteryThreshold},
    {"Label3(4)", 71, "", "txt_strom", &DiagnosisDisplay::current},
    {"lab_vol", 1200, "", "txt_vol", &DiagnosisDisplay::softwareVolume},
    {"Label3(5)", 228, "", "txt_speed", &DiagnosisDisplay::speed},
    {"Label3(6)", 229, "", "txt_pr1", &DiagnosisDisplay::tablePosition},
    {"lab_speed_2", 1201, "", "txt_speed_2", &DiagnosisDisplay::speed2},
    {"lab_pr2", 1202, "", "txt_pr2", &DiagnosisDisplay::tablePosition2},
    {"Label2(0)", 19, ":", "txt_tabelle", &DiagnosisDisplay::drivingTablePosition},
    {"Label3(10)", 231, "", "txt_hyst", &DiagnosisDisplay::hysteresis},
    {"Label1(7)", 70, "", "txt_firmware", &DiagnosisDisplay::firmware},
};

// Frame captions in the order frames_ holds them.
constexpr int kFrameTexts[] = {220, 380, 728, 69, 223, 224, 225};
// Motor flag lamps: load control, cruise control, brake function, hand brake.
constexpr int kMotorFlagTexts[] = {97, 662, 664, 35};
constexpr int kPositionText = 383;
constexpr int kNeutralPointText = 559;
// The light module's servo bars are servo bars 3..6.
constexpr int kFirstLightModuleServo = 3;

QString indexed(const char* name, int index) {
  return QString("%1(%2)").arg(name).arg(index);
}

QLabel* caption_label(const QString& name, int text, const char* fixed, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setProperty("captionText", text);
  label->setProperty("captionSuffix", QString::fromUtf8(fixed));
  return label;
}

QFrame* lamp(const QString& name, QWidget* parent) {
  auto* shape = new QFrame(parent);
  shape->setObjectName(name);
  shape->setFixedSize(14, 14);
  shape->setFrameShape(QFrame::Box);
  shape->setAutoFillBackground(true);
  set_lamp(shape, kLampOff);
  return shape;
}

const QColor& lamp_colour(bool on) {
  return on ? kLampOn : kLampOff;
}

void set_text_if_changed(QLineEdit* box, const std::string& text) {
  const QString value = qt(text);
  if (box->text() != value) box->setText(value);
}

}  // namespace

void set_lamp(QFrame* lamp, const QColor& colour) {
  QPalette palette = lamp->palette();
  if (palette.color(QPalette::Window) == colour) return;
  palette.setColor(QPalette::Window, colour);
  lamp->setPalette(palette);
}

DiagnosisPanels::DiagnosisPanels(QWidget* parent) : QWidget(parent) {
  setObjectName("pan_diagnose");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(build_channels(), 0, 0, 3, 1);
  auto* servoColumn = new QVBoxLayout();
  servoColumn->addWidget(build_servos());
  servoColumn->addWidget(build_light_module());
  servoColumn->addWidget(build_motor());
  servoColumn->addStretch(1);
  grid->addLayout(servoColumn, 0, 1, 3, 1);
  grid->addWidget(build_outputs(), 0, 2);
  grid->addWidget(build_miscellaneous(), 1, 2);
  grid->addWidget(build_nautic(), 0, 3, 3, 1);
  grid->setRowStretch(2, 1);
}

QLineEdit* DiagnosisPanels::value_box(const QString& name) {
  auto* box = new QLineEdit(this);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignRight);
  box->setFixedWidth(fontMetrics().horizontalAdvance("-0000.00 ms"));
  return box;
}

void DiagnosisPanels::add_value_row(QGridLayout* grid, int row, const ValueRow& r) {
  QLabel* caption = caption_label(r.label, r.text, r.fixed, grid->parentWidget());
  grid->addWidget(caption, row, 0);
  QLineEdit* box = value_box(r.box);
  caption->setBuddy(box);
  grid->addWidget(box, row, 1);
  valueBoxes_.emplace_back(box, r.value);
}

QGridLayout* DiagnosisPanels::new_frame(int index, const char* name) {
  frames_[index] = new QGroupBox(this);
  frames_[index]->setObjectName(name);
  return new QGridLayout(frames_[index]);
}

QGroupBox* DiagnosisPanels::build_channels() {
  auto* grid = new_frame(0, "fra_prop");
  QGroupBox* frame = frames_[0];
  grid->setVerticalSpacing(2);
  for (int k = 0; k < kDiagnosisChannelCount; ++k) {
    ChannelRow& row = channels_[k];
    // Channels 7 to 16 have the labels the module's older displays numbered from 20.
    row.name = new QLabel(QString("Prop #%1:").arg(k + 1), frame);
    row.name->setObjectName(k >= 6 ? indexed("Label1", 14 + k) : indexed("lab_prop_name", k));
    row.bar = new PulseBarWidget(frame);
    row.bar->setObjectName(indexed("pic_prop", k));
    row.position = value_box(indexed("txt_prop", k));
    row.position->setFixedWidth(fontMetrics().horizontalAdvance("-00000") + 12);
    row.neutral = value_box(indexed("txt_prop_neutral", k));
    row.state = new QLabel(k == 0 ? "N" : "", frame);
    row.state->setObjectName(indexed("lab_prop", k));
    row.state->setMinimumWidth(fontMetrics().horizontalAdvance("000"));
    grid->addWidget(row.name, k, 0);
    grid->addWidget(row.bar, k, 1);
    grid->addWidget(row.position, k, 2);
    grid->addWidget(row.neutral, k, 3);
    grid->addWidget(row.state, k, 4);
  }
  grid->setColumnMinimumWidth(1, 130);
  return frame;
}

QGroupBox* DiagnosisPanels::build_servos() {
  auto* grid = new_frame(1, "fra_servo");
  QGroupBox* frame = frames_[1];
  for (int i = 0; i < kFirstLightModuleServo; ++i) {
    auto* label = caption_label(indexed("lab_servo", i), i == 0 ? 1206 : 1207,
                                i == 0 ? "" : (i == 1 ? " 1" : " 2"), frame);
    servos_[i] = new PulseBarWidget(frame);
    servos_[i]->setObjectName(indexed("pic_servo", kServoPictureIndex[i]));
    grid->addWidget(label, i, 0);
    grid->addWidget(servos_[i], i, 1);
  }
  return frame;
}

QGroupBox* DiagnosisPanels::build_light_module() {
  auto* grid = new_frame(2, "fra_lichtmodul");
  QGroupBox* frame = frames_[2];
  for (int i = kFirstLightModuleServo; i < kServoBarCount; ++i) {
    static constexpr const char* kNumbers[] = {" 1", " 2", " 3", " 4"};
    auto* label =
        caption_label(indexed("lab_servo", i), 1207, kNumbers[i - kFirstLightModuleServo], frame);
    servos_[i] = new PulseBarWidget(frame);
    servos_[i]->setObjectName(indexed("pic_servo", kServoPictureIndex[i]));
    grid->addWidget(label, i, 0);
    grid->addWidget(servos_[i], i, 1);
  }
  QLabel* motor = caption_label("lab_servo_motor", 69, ":", frame);
  grid->addWidget(motor, kServoBarCount, 0);
  lightModuleMotor_ = value_box("txt_servo(9)");
  motor->setBuddy(lightModuleMotor_);
  grid->addWidget(lightModuleMotor_, kServoBarCount, 1, Qt::AlignLeft);
  return frame;
}

QGroupBox* DiagnosisPanels::build_motor() {
  auto* grid = new_frame(3, "fra_motor");
  QGroupBox* frame = frames_[3];
  int row = 0;
  for (const ValueRow& r : kMotorRows) add_value_row(grid, row++, r);
  for (int bit = 0; bit < 4; ++bit) {
    motorFlags_[bit] = lamp(indexed("Shape3", bit), frame);
    grid->addWidget(caption_label(indexed("Label1", 16 + bit), kMotorFlagTexts[bit], ":", frame),
                    row, 0);
    grid->addWidget(motorFlags_[bit], row++, 1);
  }
  return frame;
}

QGroupBox* DiagnosisPanels::build_outputs() {
  auto* grid = new_frame(4, "fra_ausgaenge");
  QGroupBox* frame = frames_[4];
  grid->setVerticalSpacing(3);
  constexpr int kRows = kOutputCount / 2;
  for (int k = 0; k < kOutputCount; ++k) {
    const QString number = QString(" %1:").arg(k + 1);
    auto* label = caption_label(indexed("Label2", 7 + k), 51, "", frame);
    label->setProperty("captionSuffix", number);
    outputs_[k] = lamp(indexed("Shape1", k), frame);
    grid->addWidget(label, k % kRows, (k / kRows) * 2);
    grid->addWidget(outputs_[k], k % kRows, (k / kRows) * 2 + 1);
  }
  return frame;
}

QGroupBox* DiagnosisPanels::build_miscellaneous() {
  auto* grid = new_frame(5, "fra_sonstiges");
  QGroupBox* frame = frames_[5];
  int row = 0;
  for (const ValueRow& r : kMiscellaneousRows) add_value_row(grid, row++, r);
  soundsCaption_ = caption_label("lab_sound_slot", 1205, "", frame);
  grid->addWidget(soundsCaption_, row, 0);
  auto* sounds = new QHBoxLayout();
  for (int k = 0; k < 4; ++k) {
    sounds_[k] = value_box(indexed("txt_sound_slot", k));
    sounds_[k]->setFixedWidth(fontMetrics().horizontalAdvance("0000") + 10);
    sounds->addWidget(sounds_[k]);
  }
  grid->addLayout(sounds, row, 1);
  return frame;
}

QGroupBox* DiagnosisPanels::build_nautic() {
  auto* frame = nautic_ = frames_[6] = new QGroupBox(this);
  frame->setObjectName("fra_nautic");
  auto* layout = new QVBoxLayout(frame);
  nauticText_ = new QPlainTextEdit(frame);
  nauticText_->setObjectName("txt_nautic");
  nauticText_->setReadOnly(true);
  nauticText_->setLineWrapMode(QPlainTextEdit::NoWrap);
  nauticText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  nauticText_->setMinimumWidth(nauticText_->fontMetrics().horizontalAdvance(QString(26, '0')));
  layout->addWidget(nauticText_, 1);
  nauticRead_ = new QPushButton(frame);
  nauticRead_->setObjectName("cmd_nautic_lesen");
  layout->addWidget(nauticRead_);
  frame->setEnabled(false);
  return frame;
}

void DiagnosisPanels::apply_captions(const LanguageTable& texts) {
  texts_ = &texts;
  for (size_t i = 0; i < frames_.size(); ++i) frames_[i]->setTitle(qt(texts.text(kFrameTexts[i])));
  for (QLabel* label : findChildren<QLabel*>()) {
    const int text = label->property("captionText").toInt();
    if (text > 0)
      label->setText(qt(texts.text(text)) + label->property("captionSuffix").toString());
  }
  nauticRead_->setText(qt(texts.text(46)));
  name_boxes(texts);
}

void DiagnosisPanels::name_boxes(const LanguageTable& texts) {
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy()) name_control(*label->buddy(), label->text());
  // A channel's two numbers stand under no heading: its position, then its neutral point.
  for (const ChannelRow& row : channels_) {
    const QString channel = spoken_caption(row.name->text()) + ": ";
    name_control(*row.position, channel + qt(texts.text(kPositionText)));
    name_control(*row.neutral, channel + qt(texts.text(kNeutralPointText)));
  }
  for (int k = 0; k < 4; ++k)
    name_control(*sounds_[k],
                 spoken_caption(soundsCaption_->text()) + " " + QString::number(k + 1));
}

void DiagnosisPanels::clear_motor_flags() {
  for (QFrame* flag : motorFlags_) set_lamp(flag, kLampOff);
}

void DiagnosisPanels::show_display(const DiagnosisDisplay& d) {
  for (int k = 0; k < kDiagnosisChannelCount; ++k) {
    const ChannelDisplay& c = d.channels[k];
    ChannelRow& row = channels_[k];
    for (QWidget* w : std::initializer_list<QWidget*>{row.name, row.bar, row.position, row.neutral})
      w->setEnabled(c.enabled);
    if (c.state) row.state->setText(qt(*c.state));
    row.state->setVisible(c.stateVisible);
    if (!c.enabled) continue;
    row.bar->set_bar(c.bar);
    set_text_if_changed(row.position, c.position);
    set_text_if_changed(row.neutral, c.neutral);
    if (c.neutralToolTip) row.neutral->setToolTip(qt(*c.neutralToolTip));
  }
  for (int i = 0; i < kServoBarCount; ++i) servos_[i]->set_bar(d.servos[i]);
  set_text_if_changed(lightModuleMotor_, d.lightModuleMotor);
  for (const auto& [box, value] : valueBoxes_) set_text_if_changed(box, d.*value);
  for (int k = 0; k < 4; ++k) set_text_if_changed(sounds_[k], d.sounds[k]);
  for (int k = 0; k < kOutputCount; ++k) set_lamp(outputs_[k], lamp_colour(d.outputs[k]));
  for (int bit = 0; bit < 4; ++bit) set_lamp(motorFlags_[bit], lamp_colour(d.motorFlags[bit]));

  const NauticDisplay& n = d.nautic;
  if (n.frameEnabled) nautic_->setEnabled(*n.frameEnabled);
  if (n.readButtonEnabled) nauticRead_->setEnabled(*n.readButtonEnabled);
  if (n.captionText && texts_) nautic_->setTitle(qt(texts_->text(*n.captionText)));
  if (n.text) nauticText_->setPlainText(qt(*n.text));
}

}  // namespace sonarik
