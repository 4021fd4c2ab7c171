#include "ui/diagnosis_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/text.h"
#include "link/diagnosis_frame.h"
#include "tests/support/diagnosis_reply.h"
#include "tests/support/emulator_process.h"
#include "tests/ui/gui_fixture.h"
#include "ui/diagnosis_plot.h"
#include "ui/main_context.h"
#include "ui/pulse_bar_widget.h"
#include "ui/qt_text.h"
#include "ui/status_area.h"

namespace sonarik {
namespace {

using testing::EmulatorProcess;
using testing::GuiFixture;

// Every wait is bounded well above what the exchange needs, so a fault fails instead of hanging.
constexpr int kWaitMs = 5000;

// A frame with the values the tests read back: a battery of `batteryRaw`, channel 1 at `pulse`,
// output 1 on and the driving-sound table at `table`.
std::string frame(int batteryRaw, int pulse, int table) {
  return testing::DiagnosisReply()
      .put16(5, pulse)
      .put16(17, -2)
      .put16(64, batteryRaw)
      .put8(70, table)
      .put8(78, 1)
      .bytes();
}

QString text_of(QWidget& window, const char* name) {
  auto* box = window.findChild<QLineEdit*>(name);
  return box ? box->text() : QString("<no %1>").arg(name);
}

QColor lamp_of(QWidget& window, const char* name) {
  return window.findChild<QFrame*>(name)->palette().color(QPalette::Window);
}

const QColor kGreen(0, 192, 0);
const QColor kRed(255, 0, 0);

class DiagnosisWindowTest : public ::testing::Test {
 protected:
  // The emulator serves the given recording; the settings name it through a link, so a test can
  // take the module away and bring a new one back under the same name.
  void start_emulator(const std::string& recording = {}) {
    std::vector<std::string> args = {"--log", g.files.file("emulator.log")};
    if (!recording.empty()) args.insert(args.end(), {"--diagnosis", recording});
    emulator = std::make_unique<EmulatorProcess>(args);
    std::filesystem::remove(cable());
    std::filesystem::create_symlink(emulator->device(), cable());
  }
  std::string cable() const { return g.files.file("cable"); }
  std::string recording(std::initializer_list<std::string> frames) {
    std::string bytes;
    for (const std::string& f : frames) bytes += f;
    g.files.write("frames.dat", bytes);
    return g.files.file("frames.dat");
  }
  DiagnosisWindow& open(bool testMode = false) {
    g.start();
    g.program.settings.serialDevice = cable();
    g.window->open_diagnosis(DiagnosisSource::Cable, testMode);
    return g.window->diagnosis_window();
  }
  QString status() { return g.window->findChild<StatusArea*>()->status(); }

  GuiFixture g;
  std::unique_ptr<EmulatorProcess> emulator;
};

TEST_F(DiagnosisWindowTest, LiveFramesReachTheDisplaysThePlotAndTheThrottleMark) {
  start_emulator(recording({frame(671, 1125, 42)}));
  std::vector<int> marks;
  QObject::connect(&g.program.notifier, &MainNotifier::liveTablePositionChanged,
                   [&marks](int position) { marks.push_back(position); });
  DiagnosisWindow& w = open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.frames_shown() >= 3; }, kWaitMs));

  const char mark = g.program.host.decimal_mark();
  EXPECT_EQ(text_of(w, "txt_battery"), qt(std::string("12") + mark + "0 V"));
  EXPECT_EQ(text_of(w, "txt_prop(0)"), "-2");
  EXPECT_EQ(text_of(w, "txt_tabelle"), "42");
  auto* bar = w.findChild<PulseBarWidget*>("pic_prop(0)");
  EXPECT_EQ(bar->text(), qt(std::string("1") + mark + "500 ms"));
  EXPECT_EQ(bar->percent(), 50);
  EXPECT_EQ(lamp_of(w, "Shape1(0)"), kGreen);
  EXPECT_NE(lamp_of(w, "Shape1(1)"), kGreen);
  EXPECT_EQ(lamp_of(w, "shp_online"), kGreen);
  EXPECT_FALSE(w.findChild<QLineEdit*>("txt_prop(6)")->isEnabled());
  EXPECT_EQ(g.window->live_table_position(), 42);

  // The plot draws the numbers the boxes show.
  const auto& samples = w.plot().history().samples();
  ASSERT_FALSE(samples.empty());
  const PlotSample& last = samples.back();
  EXPECT_EQ(qt(format_fixed(last.values[static_cast<int>(PlotValue::Battery)], 1, mark)) + " V",
            text_of(w, "txt_battery"));
  EXPECT_DOUBLE_EQ(last.values[0], 1.5);
  EXPECT_DOUBLE_EQ(last.values[static_cast<int>(PlotValue::Table)], 42);

  // The window sees the keys before its controls: Space toggles the test steps, Esc closes.
  QWidget* focus = w.findChild<QLineEdit*>("txt_battery");
  auto* test = w.findChild<QCheckBox*>("chk_test");
  QTest::keyClick(focus, Qt::Key_Space);
  EXPECT_TRUE(test->isChecked());
  EXPECT_TRUE(w.poll().stepper().checked());
  QTest::keyClick(focus, Qt::Key_Space);
  EXPECT_FALSE(w.poll().stepper().checked());
  QTest::keyClick(focus, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kWaitMs));
  EXPECT_FALSE(w.link().port.is_open());
  EXPECT_EQ(g.window->live_table_position(), std::nullopt);
  EXPECT_EQ(marks, (std::vector<int>{42, -1}));
  EXPECT_EQ(emulator->stop(), 0);
}

TEST_F(DiagnosisWindowTest, CardRecordingPlaysAtTheModulesRateWithoutPolling) {
  g.files.write("diagnose.dat", std::string() + frame(559, 750, 1) + frame(671, 1500, 2));
  g.start();
  g.program.settings.sdDrive = g.files.path();
  g.window->open_diagnosis(DiagnosisSource::SdCard, false);
  DiagnosisWindow& w = g.window->diagnosis_window();
  ASSERT_TRUE(w.isVisible());
  auto* slider = w.findChild<QSlider*>("sli_diagnose");
  EXPECT_TRUE(slider->isEnabled());
  EXPECT_EQ(slider->maximum(), 2);
  EXPECT_FALSE(w.findChild<QPushButton*>("cmd_diagnose_record")->isEnabled());
  EXPECT_FALSE(w.findChild<QPushButton*>("cmd_diagnose_play")->isEnabled());
  EXPECT_EQ(status(), qt("       " + g.program.session.text(689)));
  slider->setValue(2);
  QString time = "000,010 s";
  if (g.program.host.decimal_mark() == '.') time.replace(',', '.');
  EXPECT_EQ(w.findChild<QLabel*>("lab_time")->text(), time);
  EXPECT_EQ(g.window->live_table_position(), 2);
  QTest::qWait(300);
  EXPECT_EQ(w.frames_shown(), 2) << "nothing is polled";
  w.close();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(DiagnosisWindowTest, CloseDuringAPollWaitsForThePollToEnd) {
  start_emulator();
  DiagnosisWindow& w = open();
  // The user's close arrives while the poll waits for its frame, as a click would.
  bool refused = false;
  bool stillShown = false;
  QTimer user;
  user.setInterval(1);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!w.poll().busy()) return;
    user.stop();
    refused = !w.close();
    stillShown = w.isVisible() && w.diagnosis_active();
  });
  user.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kWaitMs));
  EXPECT_TRUE(refused);
  EXPECT_TRUE(stillShown);
  EXPECT_FALSE(w.diagnosis_active());
  EXPECT_FALSE(w.link().port.is_open());
}

// Waits out the poll's time limits of several failed exchanges: a few seconds.
TEST_F(DiagnosisWindowTest, ModuleGoneCountsFailuresAndComesBackByItself) {
  start_emulator(recording({frame(671, 1125, 7)}));
  DiagnosisWindow& w = open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.frames_shown() > 0; }, kWaitMs));

  emulator->stop();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.poll().timeout_count() >= 2; }, 3 * kWaitMs));
  EXPECT_EQ(lamp_of(w, "shp_online"), kRed);
  EXPECT_EQ(status(), qt("       " + g.program.session.text(686)));

  start_emulator(recording({frame(671, 1125, 9)}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return g.window->live_table_position() == 9; }, 3 * kWaitMs));
  EXPECT_EQ(w.poll().timeout_count(), 0);
  EXPECT_EQ(lamp_of(w, "shp_online"), kGreen);
  EXPECT_EQ(status(), qt("       " + g.program.session.text(684)));
  w.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kWaitMs));
}

TEST_F(DiagnosisWindowTest, PlaybackFollowsTheSliderAndStopsThePoll) {
  start_emulator();
  // Three records and a torn fourth that is never shown.
  const std::string path = recording(
      {frame(559, 750, 1), frame(615, 1125, 2), frame(671, 1500, 3), std::string(100, '\x02')});
  DiagnosisWindow& w = open();
  g.chosenFiles.push_back(path);
  w.findChild<QPushButton*>("cmd_diagnose_play")->click();
  ASSERT_TRUE(w.playing());
  auto* slider = w.findChild<QSlider*>("sli_diagnose");
  EXPECT_TRUE(slider->isEnabled());
  EXPECT_EQ(slider->maximum(), 3);
  EXPECT_FALSE(w.findChild<QPushButton*>("cmd_diagnose_record")->isEnabled());
  EXPECT_EQ(status(), qt("       " + g.program.session.text(688)));

  const char mark = g.program.host.decimal_mark();
  struct Step {
    int record;
    const char* battery;
    const char* time;
    int table;
  };
  for (const Step& s : {Step{3, "12,0 V", "000,100 s", 3}, Step{2, "11,0 V", "000,050 s", 2}}) {
    slider->setValue(s.record);
    QString battery = s.battery;
    QString time = s.time;
    if (mark == '.') battery.replace(',', '.'), time.replace(',', '.');
    EXPECT_EQ(text_of(w, "txt_battery"), battery) << s.record;
    EXPECT_EQ(w.findChild<QLabel*>("lab_time")->text(), time) << s.record;
    EXPECT_EQ(g.window->live_table_position(), s.table) << s.record;
  }
  // Moving back starts the plot afresh rather than drawing a line backwards.
  EXPECT_EQ(w.plot().history().samples().size(), 1u);

  const int shown = w.frames_shown();
  QTest::qWait(300);
  EXPECT_EQ(w.frames_shown(), shown) << "no live frame may overwrite the record shown";
  w.findChild<QPushButton*>("cmd_diagnose_play")->click();
  EXPECT_FALSE(w.playing());
  EXPECT_FALSE(slider->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.frames_shown() > shown; }, kWaitMs));
  w.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kWaitMs));
}

TEST_F(DiagnosisWindowTest, RecordingWritesWholeFramesAndPlotExportsCsv) {
  start_emulator(recording({frame(671, 1125, 5)}));
  DiagnosisWindow& w = open();
  g.chosenFiles.push_back(g.files.file("live.dat"));
  w.findChild<QPushButton*>("cmd_diagnose_record")->click();
  ASSERT_TRUE(w.poll().recorder().recording());
  EXPECT_FALSE(w.findChild<QPushButton*>("cmd_diagnose_play")->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.poll().recorder().record_count() >= 5; }, kWaitMs));
  w.findChild<QPushButton*>("cmd_diagnose_record")->click();
  EXPECT_FALSE(w.poll().recorder().recording());
  const std::string recorded = g.files.read("live.dat");
  ASSERT_GE(recorded.size(), 5 * kDiagnosisFrameSize);
  EXPECT_EQ(recorded.size() % kDiagnosisFrameSize, 0u);
  EXPECT_EQ(recorded.substr(1, kDiagnosisFrameSize - 1), frame(671, 1125, 5).substr(1));

  w.plot().choose(static_cast<int>(PlotValue::Battery), true);
  g.chosenFiles.push_back(g.files.file("plot.csv"));
  ASSERT_TRUE(w.plot().export_csv());
  const std::string csv = g.files.read("plot.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\r')), "seconds,Prop #1," + g.program.session.text(1214));
  EXPECT_NE(csv.find(",1.500,12.003\r\n"), std::string::npos) << csv.substr(0, 200);
  w.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kWaitMs));
}

TEST_F(DiagnosisWindowTest, RecordingThatCannotBeWrittenStopsAndSaysSo) {
  start_emulator();
  DiagnosisWindow& w = open();
  g.chosenFiles.push_back("/dev/full");
  w.findChild<QPushButton*>("cmd_diagnose_record")->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !g.messages.empty(); }, kWaitMs));
  EXPECT_EQ(g.messages[0].text, g.program.session.text(1223));
  EXPECT_FALSE(w.poll().recorder().recording());
  EXPECT_TRUE(w.findChild<QPushButton*>("cmd_diagnose_play")->isEnabled());
  w.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kWaitMs));
}

// The module test runs through its steps for several seconds until every check has passed.
TEST_F(DiagnosisWindowTest, F12RunsTheModuleTestUntilItPassesAndCloses) {
  start_emulator();
  g.start();
  g.program.settings.serialDevice = cable();
  QTest::keyClick(g.window.get(), Qt::Key_F12);
  DiagnosisWindow& w = g.window->diagnosis_window();
  ASSERT_TRUE(w.isVisible());
  EXPECT_TRUE(w.test_mode());
  EXPECT_TRUE(w.findChild<QWidget*>("fra_pruefprogramm")->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 12 * kWaitMs));
  EXPECT_EQ(w.findChild<QLabel*>("lab_gesamt")->text(), "OK");
  EXPECT_FALSE(w.test_mode());
  EXPECT_NE(g.files.read("emulator.log").find("frame 0x03"), std::string::npos);
}

}  // namespace
}  // namespace sonarik
