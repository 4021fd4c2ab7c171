// The plot pane of the diagnosis window: the chosen values over the last minute, fed alike by
// live frames and by a played-back recording; it can be held still and exported as CSV.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "link/diagnosis_history.h"

class QChart;
class QLineSeries;
class QListWidget;
class QPushButton;
class QValueAxis;

namespace sonarik {

struct Session;
class LanguageTable;

class DiagnosisPlot : public QWidget {
 public:
  DiagnosisPlot(Session& session, QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  // A new sample; ignored while the plot is paused.
  void add(double seconds, const DiagnosisMeasures& measures);
  void clear();
  bool paused() const;
  const DiagnosisHistory& history() const { return history_; }
  // The values ticked in the list, in catalogue order.
  std::vector<int> chosen() const;
  void choose(int value, bool shown);
  // Asks for a file and writes what the plot shows; false when nothing was written.
  bool export_csv();

 private:
  void redraw();
  QString caption(int value) const;

  Session& session_;
  DiagnosisHistory history_;
  QListWidget* values_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* export_ = nullptr;
  QChart* chart_ = nullptr;
  QValueAxis* time_ = nullptr;
  QValueAxis* amount_ = nullptr;
  std::array<QLineSeries*, kPlotValueCount> series_{};
};

}  // namespace sonarik
