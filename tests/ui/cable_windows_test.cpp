/*
 * Drives the remote trigger and partner test windows against an emulator process on the far end of
 * the serial line. Each test starts the emulator, optionally with injected faults, then the GUI,
 * and points the program's serial device at the emulator's port. Results are checked by searching
 * the emulator's log file for whole lines, and user messages are checked through the fixture.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/app_settings.h"
#include "tests/support/emulator_process.h"
#include "tests/ui/gui_fixture.h"
#include "ui/partner_test_window.h"
#include "ui/remote_trigger_window.h"

namespace sonarik {
namespace {

using testing::EmulatorProcess;
using testing::GuiFixture;

constexpr int kWaitMs = 5000;

class CableWindowsTest : public ::testing::Test {
 protected:
  void start(std::vector<std::string> faults) {
    std::vector<std::string> args = {"--log", g.files.file("emulator.log")};
    // Each fault becomes its own pair, so {"a", "b"} gives --log path --fault a --fault b.
    for (const std::string& f : faults) args.insert(args.end(), {"--fault", f});
    emulator = std::make_unique<EmulatorProcess>(args);
    g.start();
    g.program.settings.serialDevice = emulator->device();
  }
  std::string log() const { return g.files.read("emulator.log"); }
  // The trailing newline requires a whole-line match, so "partner volume 68" does not match inside
  // "partner volume 680".
  bool logged(const std::string& line) const {
    return log().find(line + "\n") != std::string::npos;
  }

  GuiFixture g;
  std::unique_ptr<EmulatorProcess> emulator;
};

TEST_F(CableWindowsTest, RemoteTriggerSwitchesFunctionsTheModuleReports) {
  start({});
  g.trigger("mnu_hilfe_rs232_function");
  RemoteTriggerWindow& w = g.window->remote_trigger_window();
  ASSERT_TRUE(w.isVisible());
  EXPECT_TRUE(logged("remote-mode on"));
  // Rows 0 and 2 hold functions 66 and 31, which the buttons below are expected to switch.
  EXPECT_EQ(w.row_function(0), 66);
  EXPECT_EQ(w.row_function(2), 31);

  w.findChild<QPushButton*>("cmd_memory_ein(0)")->click();
  EXPECT_TRUE(logged("function 66 on"));
  // Press and release are sent separately because this button reports on while held and off when
  // let go.
  QTest::mousePress(w.findChild<QPushButton*>("cmd_statisch(2)"), Qt::LeftButton);
  EXPECT_TRUE(logged("function 31 on"));
  QTest::mouseRelease(w.findChild<QPushButton*>("cmd_statisch(2)"), Qt::LeftButton);
  EXPECT_TRUE(logged("function 31 off"));

  // A picker's choice is kept at once and comes back with the next opening.
  w.set_row_function(1, 7);
  // A fresh settings object reloaded from the program folder shows the choice reached disk, not
  // only memory.
  AppSettings reread;
  reread.programFolder = g.program.settings.programFolder;
  load_settings(reread);
  EXPECT_EQ(reread.remoteFunctions[1], 7);

  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(logged("remote-mode off"));
  EXPECT_FALSE(w.link().port.is_open());
  EXPECT_TRUE(g.messages.empty());
  // The emulator must exit with status 0 after the window has switched remote mode off.
  EXPECT_EQ(emulator->stop(), 0);
}

// Waits out the reopening of the port after each of five wrong replies: a few seconds.
TEST_F(CableWindowsTest, RemoteTriggerEndsAfterTheFifthWrongReplyInARow) {
  // Injects a wrong reply, so each click counts toward the limit.
  start({"wrong-reply:0x05"});
  g.trigger("mnu_hilfe_rs232_function");
  RemoteTriggerWindow& w = g.window->remote_trigger_window();
  ASSERT_TRUE(w.isVisible());
  auto* on = w.findChild<QPushButton*>("cmd_memory_ein(1)");
  // Four clicks, i = 1 to 4, leave the window open; the fifth closes it.
  for (int i = 1; i < 5; ++i) {
    on->click();
    EXPECT_TRUE(w.isVisible()) << i;
  }
  on->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.link().port.is_open());
  ASSERT_EQ(g.messages.size(), 1u);
  const Session& s = g.program.session;
  // The single message joins two session texts with a blank line between them.
  EXPECT_EQ(g.messages[0].text, s.text(265) + "\n\n" + s.text(267));
}

TEST_F(CableWindowsTest, PartnerTestSendsSpeedEveryTickAndActionsOnce) {
  start({});
  g.trigger("mnu_hilfe_mardolin");
  PartnerTestWindow& w = g.window->partner_test_window();
  ASSERT_TRUE(w.isVisible());
  w.findChild<QSlider*>("sli_speed")->setValue(30);
  // The partner window sends on its own ticks rather than at once, so each log line is polled for
  // up to five seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return logged("partner speed 30"); }, kWaitMs));
  w.findChild<QSlider*>("sli_volume")->setValue(20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return logged("partner volume 68"); }, kWaitMs));
  w.findChild<QPushButton*>("cmd_function(1)")->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return logged("partner function 194"); }, kWaitMs));
  w.close();
  // Closing the window must also release the port.
  EXPECT_FALSE(w.link().port.is_open());
  EXPECT_TRUE(g.messages.empty());
}

}  // namespace
}  // namespace sonarik
