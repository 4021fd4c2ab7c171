// The sound simulation window following the module over a real pseudo-terminal (the module
// emulator serves a made-up drive) and following a diagnosis recording played in the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <memory>
#include <numeric>

#include "sim/simulation_setup.h"
#include "tests/platform/pulse_null_sink.h"
#include "tests/sim/sim_fixture.h"
#include "tests/support/diagnosis_reply.h"
#include "tests/support/emulator_process.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt_text.h"
#include "ui/simulation_source_frame.h"
#include "ui/sound_simulation_window.h"

namespace sonarik {
namespace {

using testing::EmulatorProcess;
using testing::GuiFixture;

constexpr int kWaitMs = 5000;
constexpr int kDrivingSlot = 21;  // the first forward stage of the default table

// A frame of a drive: channel 1 at `pulse` around the neutral 1.5 ms, and the module playing the
// first driving stage, so the simulation's driving sound is on.
std::string drive_frame(int pulse) {
  return testing::DiagnosisReply().put16(5, pulse).put16(25, 1125).put8(74, kDrivingSlot).bytes();
}

// Two seconds of the stick pushed from neutral to full at 20 frames a second, then held there for
// `heldFrames` frames.
std::string rising_drive(int heldFrames) {
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes += drive_frame(1125 + 375 * i / 39);
  for (int i = 0; i < heldFrames; ++i) bytes += drive_frame(1500);
  return bytes;
}

struct RateChange {
  qint64 ns;
  int rate;
};

class SimulationSourcesTest : public ::testing::Test {
 protected:
  SimulationSourcesTest() {
    g.start();
    Project& p = g.project();
    p.cv.set(12, 4);
    p.cv.set(13, 4);
    p.cv.set(204, 10);
    const std::string tone = g.files.file("stage.wav");
    testing::write_tone(tone, 1);
    p.slot(kDrivingSlot).fileName = tone;
    EXPECT_FALSE(prepare_simulation(p, g.program.session, setup));
    simulation = std::make_unique<SoundSimulation>(p, g.program.session, mixer, setup);
    simulation->set_trace([this](const SoundEvent& e) {
      if (e.kind == SoundEvent::Kind::Rate && e.slot == kDrivingSlot)
        rates.push_back({clock.nsecsElapsed(), e.rate});
    });
    window = std::make_unique<SoundSimulationWindow>(*simulation, g.program.session, p);
    source = window->findChild<SimulationSourceFrame*>("fra_source");
    QObject::connect(source, &SimulationSourceFrame::frameFollowed,
                     [this] { frames.push_back(clock.nsecsElapsed()); });
    clock.start();
  }
  ~SimulationSourcesTest() override { source->stop(); }

  void start_emulator(const std::string& recording) {
    g.files.write("drive.dat", recording);
    emulator = std::make_unique<EmulatorProcess>(
        std::vector<std::string>{"--diagnosis", g.files.file("drive.dat")});
    g.program.settings.serialDevice = emulator->device();
  }
  std::string status() const {
    return source->findChild<QLabel*>("lab_source_status")->text().toStdString();
  }
  std::string text(int n) const { return g.program.session.text(n); }
  bool sliders_enabled() const {
    return window->findChild<QSlider*>("sli_speed")->isEnabled() &&
           window->findChild<QPushButton*>("cmd_fahrsound")->isEnabled();
  }

  GuiFixture g;
  Mixer mixer;
  SimulationSetup setup;
  std::unique_ptr<SoundSimulation> simulation;
  std::unique_ptr<SoundSimulationWindow> window;
  SimulationSourceFrame* source = nullptr;
  std::unique_ptr<EmulatorProcess> emulator;
  QElapsedTimer clock;
  std::vector<RateChange> rates;
  std::vector<qint64> frames;
};

TEST_F(SimulationSourcesTest, CableDriveRaisesThePlaybackRateAndShowsTheChannels) {
  // Held long enough that a slow machine's ticks reach the top before the emulator's loop
  // starts the drive again.
  start_emulator(rising_drive(160));
  window->show();
  // The source list is named after its frame for screen readers.
  EXPECT_EQ(source->findChild<QComboBox*>("cmb_source")->accessibleName(), qt(text(1950)));
  source->choose(SimulationSource::Cable);
  ASSERT_EQ(source->source(), SimulationSource::Cable) << status();
  EXPECT_EQ(status(), text(1955) + emulator->device());
  EXPECT_FALSE(sliders_enabled()) << "the frames move the throttles, not the user";
  ASSERT_TRUE(QTest::qWaitFor([&] { return simulation->state().speed1 == 255; }, 3 * kWaitMs));
  // The emulator plays the drive in a loop: the way up ends here.
  const std::vector<RateChange> up = rates;
  EXPECT_TRUE(simulation->state().sound1On);
  // The window shows the values it follows: the stick held at full.
  const QString full = qt(std::string("Prop #1: 2") + g.program.host.decimal_mark() + "000 ms");
  auto* channel1 = source->findChild<QLabel*>("lab_live(0)");
  EXPECT_TRUE(QTest::qWaitFor([&] { return channel1->text() == full; }, kWaitMs))
      << channel1->text().toStdString();

  // The rate the mixer plays the stage at rises with the stick, never falling on the way up.
  ASSERT_GE(up.size(), 5u);
  for (size_t i = 1; i < up.size(); ++i) EXPECT_GE(up[i].rate, up[i - 1].rate) << i;
  EXPECT_GT(up.back().rate, up.front().rate);

  // From each frame that moved the stick to the mixer's next rate change: a figure for the log,
  // beside the poll cycle that bounds how fresh a frame can be.
  std::vector<double> latencies;
  for (size_t f = 0; f + 1 < frames.size(); ++f) {
    const auto next = std::find_if(rates.begin(), rates.end(),
                                   [&](const RateChange& r) { return r.ns >= frames[f]; });
    if (next != rates.end() && next->ns < frames[f + 1])
      latencies.push_back(static_cast<double>(next->ns - frames[f]) / 1e6);
  }
  ASSERT_FALSE(latencies.empty());
  std::vector<double> gaps;
  for (size_t f = 1; f < frames.size(); ++f)
    gaps.push_back(static_cast<double>(frames[f] - frames[f - 1]) / 1e6);
  std::sort(latencies.begin(), latencies.end());
  std::cout << "frame to mixer rate change: median " << latencies[latencies.size() / 2]
            << " ms, longest " << latencies.back() << " ms over " << latencies.size()
            << " frames; frames came every "
            << std::accumulate(gaps.begin(), gaps.end(), 0.0) / static_cast<double>(gaps.size())
            << " ms (poll interval " << SimulationSourceFrame::kPollIntervalMs << " ms)\n";

  // The user takes the slider back while a poll waits for its frame, as a click would: the
  // frame that comes is not followed, and the poll closes the port as it ends.
  bool chosenDuringPoll = false;
  size_t framesAtChoice = 0;
  QTimer user;
  user.setInterval(1);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!source->polling()) return;
    user.stop();
    chosenDuringPoll = true;
    framesAtChoice = frames.size();
    source->choose(SimulationSource::Slider);
  });
  user.start();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return chosenDuringPoll && !source->live_port_open(); }, kWaitMs));
  EXPECT_TRUE(sliders_enabled());
  EXPECT_EQ(frames.size(), framesAtChoice);
  EXPECT_EQ(emulator->stop(), 0);
}

// Waits out the poll's time limits of two failed exchanges: a few seconds.
TEST_F(SimulationSourcesTest, ModuleGoneReturnsToTheSliderAndAPortThatWillNotOpenIsNamed) {
  start_emulator(rising_drive(40));
  source->choose(SimulationSource::Cable);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frames.empty(); }, kWaitMs));
  emulator->stop();
  // The polls that find no module wait and reopen the port with the event loop running.
  testing::EventLoopWatch watch;
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return source->source() == SimulationSource::Slider; }, 3 * kWaitMs));
  std::cout << "longest event-loop hold while the module was gone " << watch.longest() << " ms\n";
  EXPECT_LT(watch.longest(), 400);
  EXPECT_EQ(status(), text(1957));
  EXPECT_TRUE(sliders_enabled());
  EXPECT_FALSE(source->live_port_open());

  g.program.settings.serialDevice = g.files.file("no-such-port");
  source->choose(SimulationSource::Cable);
  EXPECT_EQ(source->source(), SimulationSource::Slider);
  EXPECT_EQ(status(), text(1956) + g.files.file("no-such-port"));
  EXPECT_EQ(source->findChild<QComboBox*>("cmb_source")->currentIndex(), 0);
}

TEST_F(SimulationSourcesTest, RecordingPlaysAtItsOwnPaceAndEndsOnTheSlider) {
  // A record that holds no frame is passed over: the drive goes on.
  std::string drive = rising_drive(40);
  drive.replace(10 * kDiagnosisFrameSize, kDiagnosisFrameSize, kDiagnosisFrameSize, '\0');
  g.files.write("drive.dat", drive);
  g.chosenFiles.push_back(g.files.file("drive.dat"));
  source->choose(SimulationSource::Recording);
  ASSERT_EQ(source->source(), SimulationSource::Recording);
  EXPECT_FALSE(sliders_enabled());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return source->source() == SimulationSource::Slider; }, 3 * kWaitMs));
  EXPECT_EQ(status(), text(1960));
  EXPECT_EQ(frames.size(), 79u);
  EXPECT_EQ(simulation->state().slider1, 255);
  ASSERT_FALSE(rates.empty());
  EXPECT_GT(rates.back().rate, rates.front().rate);
  // Four seconds of records take about four seconds.
  EXPECT_GE(frames.back() - frames.front(), 3'000'000'000);

  g.files.write("empty.dat", std::string(300, '\0'));
  g.chosenFiles.push_back(g.files.file("empty.dat"));
  source->choose(SimulationSource::Recording);
  EXPECT_EQ(source->source(), SimulationSource::Slider);
  EXPECT_EQ(status(), text(1959));

  g.chosenFiles.push_back(g.files.file("missing.dat"));
  source->choose(SimulationSource::Recording);
  EXPECT_EQ(source->source(), SimulationSource::Slider);
  EXPECT_EQ(status(), text(1962));
}

}  // namespace
}  // namespace sonarik
