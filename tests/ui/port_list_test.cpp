// The port list as the user meets it: devices by name, a typed device path kept in the settings,
// and the window's cable commands reaching the module emulator through that choice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/app_settings.h"
#include "tests/support/emulator_process.h"
#include "tests/ui/gui_fixture.h"
#include "ui/diagnosis_window.h"
#include "ui/remote_trigger_window.h"

namespace sonarik {
namespace {

using testing::EmulatorProcess;
using testing::GuiFixture;

constexpr int kWaitMs = 10000;

QComboBox* port_list(GuiFixture& g) {
  return g.window->findChild<QComboBox*>("cmb_port");
}

void type_port(GuiFixture& g, const std::string& text) {
  QLineEdit* edit = port_list(g)->lineEdit();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
  QTest::keyClick(edit, Qt::Key_Return);
}

AppSettings reread(const GuiFixture& g) {
  AppSettings settings;
  settings.programFolder = g.program.settings.programFolder;
  load_settings(settings);
  return settings;
}

TEST(PortList, OffersAutomaticKeepsOldNumbersAndRefusesWhatTheFileCannotHold) {
  GuiFixture g;
  g.write_settings("[RS232]\r\nPORT=31\r\n");
  g.start();
  QComboBox* ports = port_list(g);
  EXPECT_TRUE(ports->isEditable());
  EXPECT_EQ(ports->itemText(0).toStdString(), g.program.session.text(579));
  // An old settings file's number stays readable: shown as it was, and kept.
  EXPECT_EQ(ports->currentText(), "31");
  EXPECT_EQ(reread(g).serialPortIndex, 31);
  EXPECT_EQ(reread(g).serialDevice, "");

  type_port(g, "/dev/pts/77");
  EXPECT_EQ(reread(g).serialDevice, "/dev/pts/77");
  EXPECT_EQ(reread(g).serialPortIndex, 0);
  ports->lineEdit()->setText("/dev/pts/1\n[FILES]");
  emit ports->lineEdit()->editingFinished();
  EXPECT_EQ(reread(g).serialDevice, "/dev/pts/77");
  EXPECT_EQ(ports->currentText(), "/dev/pts/77");

  ports->activated(0);
  EXPECT_EQ(reread(g).serialDevice, "");
  EXPECT_EQ(reread(g).serialPortIndex, 0);
}

TEST(PortList, CableCommandsReachTheEmulatorThroughTheTypedDevice) {
  GuiFixture g;
  auto emulator = std::make_unique<EmulatorProcess>(
      std::vector<std::string>{"--log", g.files.file("emulator.log")});
  const auto logged = [&](const std::string& line) {
    return g.files.read("emulator.log").find(line) != std::string::npos;
  };
  g.start(g.write_project("truck.qtx", "notes"));
  type_port(g, emulator->device());
  EXPECT_EQ(g.program.settings.serialDevice, emulator->device());

  g.answers.push_back(Answer::Yes);  // write although the check has findings, if it has any
  g.window->findChild<QPushButton*>("cmd_daten_uebertragen(1)")->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !g.window->busy(); }, kWaitMs));
  EXPECT_TRUE(logged("file-received config.cfg")) << g.files.read("emulator.log");

  g.window->findChild<QPushButton*>("cmd_q_usb_7(1)")->click();
  DiagnosisWindow& diagnosis = g.window->diagnosis_window();
  EXPECT_TRUE(QTest::qWaitFor([&] { return diagnosis.frames_shown() >= 2; }, kWaitMs));
  diagnosis.close();

  g.trigger("mnu_hilfe_rs232_function");
  EXPECT_TRUE(QTest::qWaitFor([&] { return logged("remote-mode on"); }, kWaitMs));
  g.window->remote_trigger_window().close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return logged("remote-mode off"); }, kWaitMs));
  EXPECT_EQ(emulator->stop(), 0);
}

}  // namespace
}  // namespace sonarik
