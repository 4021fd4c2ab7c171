// The sound view's two pictures: the whole sound (or the zoomed part of it) as a waveform, and
// the loop seam close up, the sound's end on the left running into its start on the right.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

namespace sonarik {

class WaveformPlot : public QWidget {
 public:
  explicit WaveformPlot(QWidget* parent);
  // `samples` must outlive the plot's use of it; `gain` is the slot's volume as a factor.
  void show_samples(const std::vector<int16_t>* samples, double gain);
  // Shows samples [first, first + count).
  void show_range(size_t first, size_t count);
  QSize sizeHint() const override { return {720, 220}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const std::vector<int16_t>* samples_ = nullptr;
  double gain_ = 1;
  size_t first_ = 0, count_ = 0;
};

class SeamPlot : public QWidget {
 public:
  explicit SeamPlot(QWidget* parent);
  void show_seam(std::vector<int16_t> tail, std::vector<int16_t> head, bool clicks);
  void set_labels(const QString& end, const QString& start);
  QSize sizeHint() const override { return {720, 150}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<int16_t> tail_, head_;
  bool clicks_ = false;
  QString end_, start_;
};

}  // namespace sonarik
