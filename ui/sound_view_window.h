// The sound view of one slot, opened from its row's waveform: the whole sound with zoom, the loop
// seam close up, its length, peak, loudness against its group and clipping at its volume, and
// the two mends the owner may ask for (a crossfaded loop, the suggested volume).
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollBar;

namespace sonarik {

struct MainContext;
class SeamPlot;
class WaveformPlot;

class SoundViewWindow : public QDialog {
 public:
  // `edited` runs after a mend changed the slot, so the list shows it and undo can take it back.
  SoundViewWindow(MainContext& context, int slot, std::function<void()> edited, QWidget* parent);

 private:
  void load();
  void show_figures();
  void zoom(double factor);
  void show_zoomed();
  void crossfade();
  void apply_volume();

  MainContext& context_;
  const int slot_;
  std::function<void()> edited_;
  std::vector<int16_t> samples_;
  size_t span_ = 0;  // samples shown in the waveform
  QLabel* figures_ = nullptr;
  WaveformPlot* waveform_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  SeamPlot* seam_ = nullptr;
  QPushButton* zoomIn_ = nullptr;
  QPushButton* zoomOut_ = nullptr;
  QPushButton* crossfade_ = nullptr;
  QPushButton* volume_ = nullptr;
};

}  // namespace sonarik
