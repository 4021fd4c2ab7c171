// The controls of one visible row of the sound list (`pic_sound(i)` and its children). The row
// holds no state of its own: the page fills it from the slot it shows.
#pragma once

#include <QWidget>
#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace sonarik {

class LanguageTable;
struct SoundColumns;
struct SoundRowColours;
class WaveformThumb;

class SoundRow : public QWidget {
 public:
  SoundRow(int index, QWidget* parent);

  void place(const SoundColumns& columns);
  void set_colours(const SoundRowColours& colours);
  // Names every control after the slot the row shows, `role` ("Idle:"), and its column, so a
  // screen reader says "Idle: Output 3" where the eye reads the heading above the box.
  void name_controls(const QString& role, const LanguageTable& texts);

  int index() const { return index_; }

  QLabel* label;
  QLineEdit* file;
  QToolButton* open;
  QToolButton* remove;
  QToolButton* play;
  std::array<QRadioButton*, 4> modes;
  QButtonGroup* modeGroup;
  std::array<QCheckBox*, 16> outputs;
  std::array<QCheckBox*, 4> sequences;
  QLabel* length;
  WaveformThumb* waveform;
  QLineEdit* volume;

 private:
  int index_;
};

}  // namespace sonarik
