// What the diagnosis window's plot draws: a catalogue of the values that can be followed over
// time, and the last minute of them. Live frames and played-back records feed the same history,
// so a recording plots exactly as the session it came from.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "link/diagnosis_frame.h"

namespace sonarik {

// Channel pulses 1..16 first, then the single values.
enum class PlotValue { Battery = kDiagnosisChannelCount, Current, Temperature, MotorPwm, Table };
inline constexpr int kPlotValueCount = kDiagnosisChannelCount + 5;

// The value's caption: a language text number, or 0 for a channel, which reads "Prop #n".
int plot_value_text(int value);
double plot_value(const DiagnosisMeasures& measures, int value);

struct PlotSample {
  double seconds = 0;
  std::array<double, kPlotValueCount> values{};
};

class DiagnosisHistory {
 public:
  static constexpr double kSpanSeconds = 60;

  // Appends a sample; samples older than the span before it are dropped. A sample earlier than
  // the last one (the playback slider moved back) starts the history afresh, so the line never
  // runs backwards.
  void add(double seconds, const DiagnosisMeasures& measures);
  void clear() { samples_.clear(); }
  const std::deque<PlotSample>& samples() const { return samples_; }

  // The samples as CSV: "seconds" and the chosen values' captions as the heading, a point as the
  // decimal mark, whatever the locale, so spreadsheets and scripts read it the same everywhere.
  std::string csv(const std::vector<int>& values, const std::vector<std::string>& captions) const;

 private:
  std::deque<PlotSample> samples_;
};

}  // namespace sonarik
