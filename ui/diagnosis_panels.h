// The displays of the diagnosis window: channel, servo, motor, output, miscellaneous, light
// module and multiswitch frames. They show a decoded frame and hold no state of their own beyond
// what the last frame left in them.
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "link/diagnosis_frame.h"

class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sonarik {

class LanguageTable;
class PulseBarWidget;

class DiagnosisPanels : public QWidget {
 public:
  explicit DiagnosisPanels(QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  void show_display(const DiagnosisDisplay& display);
  // The four motor flag lamps turn grey, as before the first frame.
  void clear_motor_flags();

  QPushButton* nautic_button() const { return nauticRead_; }
  struct ValueRow;
  QGroupBox* nautic_frame() const { return nautic_; }

 private:
  QGroupBox* build_channels();
  QGroupBox* build_servos();
  QGroupBox* build_light_module();
  QGroupBox* build_motor();
  QGroupBox* build_outputs();
  QGroupBox* build_miscellaneous();
  QGroupBox* build_nautic();
  // Frame `index` of frames_ with its grid.
  QGridLayout* new_frame(int index, const char* name);
  QLineEdit* value_box(const QString& name);
  void add_value_row(QGridLayout* grid, int row, const ValueRow& r);
  // Names the read-only number boxes for a reader, after their captions.
  void name_boxes(const LanguageTable& texts);

  struct ChannelRow {
    QLabel* name = nullptr;
    PulseBarWidget* bar = nullptr;
    QLineEdit* position = nullptr;
    QLineEdit* neutral = nullptr;
    QLabel* state = nullptr;
  };
  std::array<ChannelRow, kDiagnosisChannelCount> channels_{};
  std::array<PulseBarWidget*, kServoBarCount> servos_{};
  std::array<QFrame*, kOutputCount> outputs_{};
  std::array<QFrame*, 4> motorFlags_{};
  QGroupBox* nautic_ = nullptr;
  QPlainTextEdit* nauticText_ = nullptr;
  QPushButton* nauticRead_ = nullptr;
  std::array<QGroupBox*, 7> frames_{};
  std::vector<std::pair<QLineEdit*, std::string DiagnosisDisplay::*>> valueBoxes_;
  std::array<QLineEdit*, 4> sounds_{};
  QLabel* soundsCaption_ = nullptr;
  QLineEdit* lightModuleMotor_ = nullptr;
  const LanguageTable* texts_ = nullptr;
};

// A lamp (`Shape1(k)`, `Shape3(k)`, `shp_online`) in one of the window's colours.
void set_lamp(QFrame* lamp, const QColor& colour);

}  // namespace sonarik
