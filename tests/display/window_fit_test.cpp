// Every window of the program, opened as a user opens it, lies with its frame inside the screen's
// work area, with every control inside the window, in English and German, whatever the screen
// the suite runs on (the laptop sizes and a high-density screen at scale 2).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "image/setting_search.h"
#include "sim/mixer.h"
#include "sim/sound_simulation.h"
#include "tests/display/window_outline.h"
#include "tests/ui/gui_fixture.h"
#include "ui/config_page.h"
#include "ui/diagnosis_window.h"
#include "ui/find_setting_dialogs.h"
#include "ui/function_chooser_dialog.h"
#include "ui/main_context.h"
#include "ui/output_chooser_dialog.h"
#include "ui/partner_test_window.h"
#include "ui/remote_trigger_window.h"
#include "ui/shared_preview.h"
#include "ui/sound_chooser_dialog.h"
#include "ui/sound_simulation_window.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

constexpr int kWaitMs = 5000;

bool is_control(const QWidget& w) {
  return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w) ||
         qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSlider*>(&w) ||
         qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QTabBar*>(&w);
}

// Inside a scrolling area a control is reached by scrolling; elsewhere it must be on the window.
bool scrolls(const QWidget& w, const QWidget& window) {
  for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

QString rect_text(const QRect& r) {
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window as the window manager shows it: mapped and framed.
void expect_fits(QWidget& window, const std::string& language) {
  const std::string name = window.objectName().toStdString() + " (" + language + ")";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitMs)) << name;
  // The frame arrives from the window manager a little after the window shows.
  // (A window without a frame, such as a frameless tool window, leaves the wait to its bound.)
  static_cast<void>(
      QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 1000));
  QCoreApplication::processEvents();
  const QRect area = window.screen()->availableGeometry();
  // A window moved back inside once the frame was known gets there a moment later.
  const auto outline = [&] { return testing::window_outline(window); };
  const auto framedInside = [&] { return area.contains(outline()); };
  EXPECT_TRUE(QTest::qWaitFor(framedInside, 2000))
      << name << ": window " << rect_text(outline()).toStdString() << ", work area "
      << rect_text(area).toStdString() << ", smallest " << window.minimumSizeHint().width() << "x"
      << window.minimumSizeHint().height();
  // The sizes windows open at, in the XML report (--gtest_output=xml).
  ::testing::Test::RecordProperty(name, rect_text(outline()).toStdString());
  // SONARIK_DISPLAY_SHOTS=DIR keeps a picture of the whole screen for each window, to look at.
  if (const QString shots = qEnvironmentVariable("SONARIK_DISPLAY_SHOTS"); !shots.isEmpty())
    window.screen()->grabWindow(0).save(
        QString("%1/%2.png").arg(shots, QString::fromStdString(name)));
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!is_control(*w) || !w->isVisibleTo(&window) || w->window() != &window ||
        scrolls(*w, window))
      continue;
    const QRect onWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
    EXPECT_TRUE(window.rect().contains(onWindow))
        << name << ": " << w->metaObject()->className() << " '" << w->objectName().toStdString()
        << "' at " << rect_text(onWindow).toStdString() << " outside "
        << rect_text(window.rect()).toStdString();
  }
}

// A modal dialog that the command runs with exec(): checked and closed once it is up.
void expect_modal_fits(const std::function<void()>& open, const std::string& language) {
  bool checked = false;
  QTimer::singleShot(0, [&] {
    // A dialog that never comes up is reported below.
    static_cast<void>(
        QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, kWaitMs));
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      expect_fits(*dialog, language);
      checked = true;
      dialog->reject();
    }
  });
  open();
  EXPECT_TRUE(checked) << "no dialog came up";
}

class WindowFit : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    g.write_settings(std::string("[SETTINGS]\r\nLANGUAGE=") + GetParam() + "\r\n");
    g.start();
    g.window->activateWindow();
  }
  std::string language() const { return GetParam(); }
  Session& session() { return g.program.context.session; }

  GuiFixture g;
};

TEST_P(WindowFit, TheMainWindowWithEveryPageBuilt) {
  ConfigPage& config = *g.window->config_page();
  g.window->show_page(6);
  for (int t = 0; t < ConfigPage::kTabCount; ++t) {
    config.tabs()->setCurrentIndex(t);
    config.ensure_built(t);
  }
  for (int page = 1; page <= MainWindow::kPageCount; ++page) {
    g.window->show_page(page);
    expect_fits(*g.window, language());
  }
}

TEST_P(WindowFit, TheCableAndDiagnosisWindows) {
  for (bool testMode : {false, true}) {
    DiagnosisWindow& diagnosis = g.window->diagnosis_window();
    diagnosis.open(DiagnosisSource::SdCard, testMode);
    expect_fits(diagnosis, language() + (testMode ? ", test mode" : ""));
    diagnosis.close();
  }
  RemoteTriggerWindow& remote = g.window->remote_trigger_window();
  remote.apply_captions();
  remote.show();
  expect_fits(remote, language());
  remote.close();
  PartnerTestWindow& partner = g.window->partner_test_window();
  partner.apply_captions();
  partner.show();
  expect_fits(partner, language());
  partner.close();
}

TEST_P(WindowFit, TheChoosersAndDialogs) {
  const LanguageTable& texts = session().texts;
  FunctionChooserDialog& functions = FunctionChooserDialog::of(g.window.get());
  functions.apply_captions(g.project(), texts);
  functions.fit_to_content();
  functions.show();
  expect_fits(functions, language());
  functions.hide();
  OutputChooserDialog& outputs = OutputChooserDialog::of(g.window.get());
  outputs.apply_captions(texts);
  outputs.fit_to_content();
  outputs.show();
  expect_fits(outputs, language());
  outputs.hide();

  SoundChooserDialog sounds(texts, session().settings,
                            shared_sound_preview(g.program.context.notifier), QString(),
                            g.project().projectFolder, g.window.get());
  sounds.show();
  expect_fits(sounds, language());
  sounds.hide();

  Mixer mixer;
  SoundSimulation simulation(g.project(), session(), mixer, SimulationSetup{});
  SoundSimulationWindow simulationWindow(simulation, session(), g.project(), g.window.get());
  simulationWindow.show();
  expect_fits(simulationWindow, language());
  simulationWindow.hide();

  const auto choice = find_choice_dialog(texts, find_settings(texts, "servo"), g.window.get());
  choice->show();
  expect_fits(*choice, language());
  choice->hide();

  g.trigger("mnu_datei_check");
  auto* findings = g.window->findChild<QDialog*>("frm_findings");
  ASSERT_NE(findings, nullptr);
  expect_fits(*findings, language());
  findings->hide();

  g.trigger("mnu_datei_print_funktionsbelegung");
  auto* preview = g.window->findChild<QDialog*>("dlg_print_preview");
  ASSERT_NE(preview, nullptr);
  expect_fits(*preview, language());
  preview->reject();

  expect_modal_fits([&] { g.trigger("mnu_hilfe_info"); }, language());
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowFit, ::testing::Values("English", "Deutsch"));

}  // namespace
}  // namespace sonarik
