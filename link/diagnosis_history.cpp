/*
 * Flattens decoded measures into numbered plot values, channel pulses first and then the single
 * values, and keeps about a minute of them as timed samples. add fills one sample per call through
 * plot_value and trims the old ones; csv writes the kept samples with the columns the caller
 * picks.
 */
#include "link/diagnosis_history.h"

#include "core/text.h"

namespace sonarik {
namespace {

// Caption text numbers for the single values, in PlotValue order, so Battery reads the first
// entry.
constexpr std::array<int, kPlotValueCount - kDiagnosisChannelCount> kSingleValueTexts = {
    1214, 1215, 1216, 1217, 1218};

// A caption with a comma or a quote is quoted, doubling its quotes.
std::string csv_field(const std::string& text) {
  // A line break also forces quoting.
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

int plot_value_text(int value) {
  // Channels and out-of-range numbers both give 0.
  if (value < kDiagnosisChannelCount || value >= kPlotValueCount) return 0;
  return kSingleValueTexts[value - kDiagnosisChannelCount];
}

double plot_value(const DiagnosisMeasures& m, int value) {
  if (value >= 0 && value < kDiagnosisChannelCount) return m.pulseMs[value];
  switch (static_cast<PlotValue>(value)) {
    case PlotValue::Battery:
      return m.batteryVolts;
    case PlotValue::Current:
      return m.currentAmperes;
    case PlotValue::Temperature:
      return m.temperatureCelsius;
    case PlotValue::MotorPwm:
      return m.motorPwmPercent;
    case PlotValue::Table:
      return m.tablePosition;
  }
  return 0;
}

void DiagnosisHistory::add(double seconds, const DiagnosisMeasures& measures) {
  if (!samples_.empty() && seconds < samples_.back().seconds) samples_.clear();
  PlotSample sample{seconds, {}};
  for (int v = 0; v < kPlotValueCount; ++v) sample.values[v] = plot_value(measures, v);
  samples_.push_back(sample);
  while (samples_.front().seconds < seconds - kSpanSeconds) samples_.pop_front();
}

std::string DiagnosisHistory::csv(const std::vector<int>& values,
                                  const std::vector<std::string>& captions) const {
  std::string text = "seconds";
  for (const std::string& caption : captions) text += "," + csv_field(caption);
  text += "\r\n";
  for (const PlotSample& s : samples_) {
    text += format_fixed(s.seconds, 3, '.');
    for (int v : values) text += "," + format_fixed(s.values[v], 3, '.');
    text += "\r\n";
  }
  return text;
}

}  // namespace sonarik
