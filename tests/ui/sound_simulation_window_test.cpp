#include "ui/sound_simulation_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>

#include "tests/platform/pulse_null_sink.h"
#include "tests/sim/sim_fixture.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

struct SimulationWindowFixture {
  GuiFixture g;
  Mixer mixer;
  SoundSimulation simulation{g.project(), g.program.session, mixer, SimulationSetup{}};
  SoundSimulationWindow window{simulation, g.program.session, g.project()};

  void key(QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(window.findChild<QSlider*>("sli_speed"), &event);
  }
};

TEST(SoundSimulationWindow, KeysPressAndReleaseTheirButtonsAndIgnoreRepeats) {
  struct Case {
    int key;
    int button;
  };
  for (const Case c : {Case{Qt::Key_F1, 0}, Case{Qt::Key_F3, 2}, Case{Qt::Key_F10, 9},
                       Case{Qt::Key_1, 10}, Case{Qt::Key_0, 19}}) {
    SCOPED_TRACE(c.button);
    SimulationWindowFixture f;
    f.key(QEvent::KeyPress, c.key);
    EXPECT_TRUE(f.simulation.state().held[c.button]);
    // A held key sends release and press pairs marked as repeats.
    f.key(QEvent::KeyRelease, c.key, true);
    f.key(QEvent::KeyPress, c.key, true);
    EXPECT_TRUE(f.simulation.state().held[c.button]);
    f.key(QEvent::KeyRelease, c.key);
    EXPECT_FALSE(f.simulation.state().held[c.button]);
  }
}

TEST(SoundSimulationWindow, ButtonsAndSlidersReachTheSimulation) {
  SimulationWindowFixture f;
  const LanguageTable& texts = f.g.program.texts;
  auto* on = f.window.findChild<QPushButton*>("cmd_fahrsound");
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on->text(), qt(texts.text(362)));
  on->click();
  EXPECT_TRUE(f.simulation.state().sound1On);
  EXPECT_EQ(on->text(), qt(texts.text(363)));

  f.window.findChild<QSlider*>("sli_speed")->setValue(180);
  EXPECT_EQ(f.simulation.state().slider1, 180);
  f.simulation.tick();
  f.window.refresh();
  EXPECT_EQ(f.window.findChild<QLabel*>("lab_speed")->text(), "1");  // one step from 127 per tick

  auto* button = f.window.findChild<QPushButton*>("cmd_zusatzsound(29)");
  ASSERT_NE(button, nullptr);
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_TRUE(f.simulation.state().held[29]);
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_FALSE(f.simulation.state().held[29]);
}

// Opened from the menu as a user opens it, with a sound server: the second driving sound is
// switched on, idles, and its throttle is pushed to full; the sink hears the idle tone and then a
// higher one, and the event loop is never held.
TEST(SoundSimulationWindow, IsHeardThroughTheSoundServerAndFollowsTheThrottle) {
  testing::PulseNullSink server;
  if (!server.running()) GTEST_SKIP() << server.why();
  GuiFixture g;
  g.start();
  // Slot 21: the first driving stage, which every project with a driving sound has.
  for (const int slot : {10, 11, 12, 13, 21}) {
    const std::string path = g.files.file("slot" + std::to_string(slot) + ".wav");
    testing::write_tone(path, slot == 10 || slot == 12 ? 0.1 : 6);
    g.project().slot(slot).fileName = path;
  }
  g.project().cv.set(98, 150);  // full deflection plays the moving loop at 150 %
  server.start_recording();
  testing::EventLoopWatch watch;

  QElapsedTimer sinceOpen;
  QTimer driver;
  int step = 0;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frm_soundsimulation" && w->isVisible()) window = w;
    if (!window) return;
    if (step == 0) {
      window->findChild<QPushButton*>("cmd_fahrsound_2")->click();
      sinceOpen.start();
      step = 1;
    } else if (step == 1 && sinceOpen.elapsed() > 1200) {
      window->findChild<QSlider*>("sli_speed_2")->setValue(255);
      step = 2;
    } else if (step == 2 && sinceOpen.elapsed() > 4700) {
      window->findChild<QPushButton*>("cmd_exit")->click();
      step = 3;
    }
  });
  driver.start(20);
  g.trigger("mnu_hilfe_soundsimulation");
  driver.stop();
  const std::vector<int16_t> heard = server.stop_recording();
  EXPECT_EQ(step, 3);
  EXPECT_TRUE(g.messages.empty()) << g.messages.front().text;
  // A device set-up that blocked would hold it for seconds; the figure is printed.
  std::cout << "longest event-loop hold with the simulation window " << watch.longest() << " ms\n";
  EXPECT_LT(watch.longest(), 400);

  const std::vector<double> track = testing::tone_track(heard);
  ASSERT_GE(track.size(), 10u) << "the sink heard mostly silence";
  EXPECT_NEAR(track.front(), 440, 25);
  EXPECT_GT(*std::max_element(track.end() - 5, track.end()), track.front() * 1.3);
}

}  // namespace
}  // namespace sonarik
