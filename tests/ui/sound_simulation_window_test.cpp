#include "ui/sound_simulation_window.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "tests/ui/gui_fixture.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

struct SimulationWindowFixture {
  GuiFixture g;
  Mixer mixer;
  SoundSimulation simulation{g.project(), g.program.session, mixer, SimulationSetup{}};
  SoundSimulationWindow window{simulation, g.program.texts};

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

}  // namespace
}  // namespace sonarik
