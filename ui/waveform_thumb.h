// The small waveform of a sound-list row, drawn from the slot's cached envelope at the slot's
// volume (what passes full scale shows red); a click opens the sound view.
#pragma once

#include <QWidget>
#include <memory>

#include "sdcard/sound_measure.h"

namespace sonarik {

class WaveformThumb : public QWidget {
  Q_OBJECT

 public:
  WaveformThumb(int index, QWidget* parent);

  // Nothing to show: an empty slot; `measuring`: the envelope is on its way.
  void show_sound(std::shared_ptr<const SoundMeasurement> measurement, int volume, bool measuring);
  bool has_sound() const { return measurement_ != nullptr; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<const SoundMeasurement> measurement_;
  int volume_ = 100;
  bool measuring_ = false;
};

}  // namespace sonarik
