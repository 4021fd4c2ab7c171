/*
 * Checks DiagnosisHistory, which keeps timed measures for plotting and exports chosen values as
 * CSV. add takes a time in seconds with a DiagnosisMeasures, and samples and csv read back what is
 * kept.
 */
#include "link/diagnosis_history.h"

#include <gtest/gtest.h>

#include <string>

namespace sonarik {
namespace {

DiagnosisMeasures measures(double battery) {
  DiagnosisMeasures m;
  m.pulseMs[0] = 1.5;
  m.batteryVolts = battery;
  return m;
}

TEST(DiagnosisHistory, KeepsTheLastMinuteAndStartsAfreshWhenTimeRunsBack) {
  struct Case {
    std::vector<double> times;
    std::vector<double> kept;
  };
  // A sample exactly 60 s older than the newest stays, while one 60.5 s older is dropped; a time
  // earlier than the last clears everything and starts again from that sample.
  const Case cases[] = {
      {{0, 30, 60}, {0, 30, 60}},
      {{0, 30, 60.5}, {30, 60.5}},
      {{0, 10, 20, 5}, {5}},  // the playback slider moved back
  };
  for (const Case& c : cases) {
    DiagnosisHistory history;
    for (double t : c.times) history.add(t, measures(12));
    std::vector<double> kept;
    for (const PlotSample& s : history.samples()) kept.push_back(s.seconds);
    EXPECT_EQ(kept, c.kept) << c.times.back();
  }
}

TEST(DiagnosisHistory, CsvHoldsTheChosenValuesWithAPointAndQuotedCaptions) {
  DiagnosisHistory history;
  history.add(0, measures(12));
  history.add(0.05, measures(11.25));
  const int battery = static_cast<int>(PlotValue::Battery);
  // Columns are picked by PlotValue index, 0 being the first pulse. A caption holding a comma is
  // quoted, numbers use a point and three decimals, and lines end with CRLF.
  EXPECT_EQ(history.csv({0, battery}, {"Prop #1", "Battery, main"}),
            "seconds,Prop #1,\"Battery, main\"\r\n"
            "0.000,1.500,12.000\r\n"
            "0.050,1.500,11.250\r\n");
}

}  // namespace
}  // namespace sonarik
