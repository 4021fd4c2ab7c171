#include "ui/screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>

#include "link/diagnosis_frame.h"
#include "link/diagnosis_recording.h"
#include "sdcard/project_check.h"
#include "sdcard/sound_levels.h"
#include "ui/config_page.h"
#include "ui/diagnosis_plot.h"
#include "ui/diagnosis_window.h"
#include "ui/find_setting_dialogs.h"
#include "ui/findings_window.h"
#include "ui/function_chooser_dialog.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/output_chooser_dialog.h"
#include "ui/partner_test_window.h"
#include "ui/qt_text.h"
#include "ui/remote_trigger_window.h"
#include "ui/sequence_editors.h"
#include "ui/sequence_grid.h"
#include "ui/sequence_grid_model.h"
#include "ui/shared_preview.h"
#include "ui/sound_chooser_dialog.h"
#include "ui/sound_measurements.h"
#include "ui/sound_simulation_window.h"
#include "ui/sound_view_window.h"

namespace sonarik {
namespace {

constexpr int kConfigPage = 6;

bool save_picture(QWidget& widget, const QDir& dir, const QString& name) {
  // A page built just now settles its layout over more than one round of events.
  for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
  return widget.grab().save(dir.filePath(name + ".png"));
}

// A window as the user first sees it: shown, laid out, then hidden again.
bool save_window(QWidget& window, const QDir& dir) {
  window.show();
  const bool saved = save_picture(window, dir, window.objectName());
  window.hide();
  return saved;
}

// Ten seconds of a model pulling away: channel 1 rises, the battery sags under the motor's
// current, two outputs switch. Recorded at the PC's rate, as the window would have written it.
DiagnosisPlayback pulling_away_recording() {
  constexpr int kRecords = 10 * kPcRecordsPerSecond;
  std::string bytes;
  for (int i = 0; i < kRecords; ++i) {
    std::string frame(kDiagnosisFrameSize, '\0');
    const auto put16 = [&frame](size_t offset, int value) {
      frame[offset] = static_cast<char>((value >> 8) & 0xFF);
      frame[offset + 1] = static_cast<char>(value & 0xFF);
    };
    const int throttle = std::min(i * 4, 375);  // 1.5 ms to 2.0 ms over the first five seconds
    frame[0] = 0x02;
    frame.replace(1, 4, "1401");
    for (int k = 0; k < 6; ++k) {
      put16(5 + 2 * k, k == 0 ? 1125 + throttle : 1125);
      put16(25 + 2 * k, 1125);
    }
    put16(17, throttle * 1000 / 375);
    for (int s = 0; s < 5; ++s) put16(50 + 2 * s, 1125);
    put16(60, 700);
    put16(62, 500);
    put16(64, 680 - throttle / 10);
    frame[66] = static_cast<char>(throttle / 20);
    frame[67] = static_cast<char>(220);
    frame[68] = static_cast<char>(throttle * 255 / 375);
    frame[70] = static_cast<char>(throttle * 30 / 375);
    frame[74] = 12;
    frame[78] = 1;
    frame[79] = static_cast<char>(i / 20 % 2);
    put16(96, throttle * 1000 / 375);
    put16(98, throttle * 900 / 375);
    put16(100, throttle * 800 / 375);
    bytes += frame;
  }
  return DiagnosisPlayback(std::move(bytes), kPcRecordsPerSecond);
}

bool save_diagnosis(MainWindow& main, const QDir& dir, bool testMode, const QString& name) {
  DiagnosisWindow& window = main.diagnosis_window();
  window.open(DiagnosisSource::SdCard, testMode);
  window.plot().choose(static_cast<int>(PlotValue::Battery), true);
  window.play(pulling_away_recording());
  // The slider moved along the whole recording, as a user plays it through.
  auto* slider = window.findChild<QSlider*>("sli_diagnose");
  for (int n = 2; n <= slider->maximum(); ++n) slider->setValue(n);
  window.resize(window.sizeHint());
  const bool saved = save_picture(window, dir, name);
  window.close();
  return saved;
}

// Every configuration tab, and every tab of its own sub tab strip, as "xts_konfig_<tab>" and
// "xts_konfig_<tab>_<sub tab>".
int save_config_tabs(MainWindow& window, const QDir& dir) {
  ConfigPage& config = *window.config_page();
  window.show_page(kConfigPage);
  int written = 0;
  for (int t = 0; t < ConfigPage::kTabCount; ++t) {
    config.tabs()->setCurrentIndex(t);
    config.ensure_built(t);
    auto* strip = config.tab_page(t)->findChild<QTabWidget*>();
    const QString name = QString("xts_konfig_%1").arg(t);
    if (!strip) {
      written += save_picture(window, dir, name);
      continue;
    }
    for (int s = 0; s < strip->count(); ++s) {
      strip->setCurrentIndex(s);
      written += save_picture(window, dir, QString("%1_%2").arg(name).arg(s));
    }
    strip->setCurrentIndex(0);
  }
  config.tabs()->setCurrentIndex(0);
  return written;
}

// Each sequence grid with its drop-down list open in the first step's duration cell, as
// "tab_seq", "tab_f_seq", "tab_servo_seq(0)" and "tab_servo_seq(1)": the page around it.
int save_sequence_grids(MainWindow& window, const QDir& dir) {
  ConfigPage& config = *window.config_page();
  window.show_page(kConfigPage);
  for (int t = 0; t < ConfigPage::kTabCount; ++t) config.ensure_built(t);
  int written = 0;
  for (SequenceGrid* grid : config.sequence_editors()->grids()) {
    // Bring the grid's tab and sub tab to the front.
    for (QWidget* w = grid; w && w->parentWidget(); w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
          tabs && qobject_cast<QStackedWidget*>(w->parentWidget()))
        tabs->setCurrentWidget(w);
    SequenceGridModel& model = *grid->grid_model();
    const int durationColumn = model.kind() == SequenceKind::Function ? 2 : 0;
    if (model.rowCount() > 0) grid->edit(model.index(0, durationColumn));
    written += save_picture(window, dir, grid->objectName());
    grid->close_list();
  }
  config.tabs()->setCurrentIndex(0);
  return written;
}

// Edit > Find a setting: the query as typed, and the choice among the matches of a caption word.
int save_find_setting(MainWindow& window, const LanguageTable& texts, const QDir& dir) {
  const auto query = find_query_dialog(texts, &window);
  query->setTextValue("213");
  int written = save_window(*query, dir);
  const auto choice = find_choice_dialog(texts, find_settings(texts, "servo"), &window);
  written += save_window(*choice, dir);
  return written;
}

// The check's list for a copy of the project with the faults owners meet most: a sound file
// gone, a setting beyond its range, two roles on one channel.
bool save_findings(MainWindow& window, MainContext& context, const QDir& dir) {
  Project faulty = context.project;
  faulty.slot(5).fileName = faulty.projectFolder + "gone.wav";
  faulty.cv.set(300, 2500);
  faulty.cv.set(5, faulty.cv.integer(5) | 1 << 4);
  faulty.cv.set(322, 5);
  FindingsWindow findings(&window, [](const Finding&) {});
  findings.show_findings(check_project(faulty, context.session), context.session);
  const bool saved = save_picture(findings, dir, findings.objectName());
  findings.hide();
  return saved;
}

// The sound view of the first slot that loops and has a sound, else of the first with a sound.
bool save_sound_view(MainWindow& window, MainContext& context, const QDir& dir) {
  int chosen = 0;
  for (int n = kSlotCount; n >= 1; --n)
    if (context.project.slot(n).in_use() && (chosen == 0 || slot_loops(context.project, n)))
      chosen = n;
  if (chosen == 0) return false;
  SoundViewWindow view(context, chosen, {}, &window);
  return save_window(view, dir);
}

}  // namespace

int write_screenshots(MainWindow& window, MainContext& context, const std::string& folder) {
  const QDir dir(qt(folder));
  if (!dir.mkpath(".")) return 0;
  int written = 0;
  const int shownPage = window.page();
  // The size the program is made for, whatever the screen of the offscreen platform says.
  window.resize(1280, 800);
  for (int page = 1; page <= MainWindow::kPageCount; ++page) {
    window.show_page(page);
    // The rows' waveforms are measured in the background; the picture shows them drawn.
    shared_sound_measurements(context.notifier).wait_until_measured(30000);
    written += save_picture(window, dir, QString("frm_main_page%1").arg(page));
  }
  written += save_config_tabs(window, dir);
  written += save_sequence_grids(window, dir);
  window.show_page(shownPage);

  const LanguageTable& texts = context.session.texts;
  FunctionChooserDialog& functions = FunctionChooserDialog::of(&window);
  functions.apply_captions(context.project, texts);
  functions.fit_to_content();
  written += save_window(functions, dir);
  OutputChooserDialog& outputs = OutputChooserDialog::of(&window);
  outputs.apply_captions(texts);
  outputs.fit_to_content();
  written += save_window(outputs, dir);
  SoundChooserDialog sounds(texts, context.session.settings, shared_sound_preview(context.notifier),
                            QString(), context.project.projectFolder, &window);
  written += save_window(sounds, dir);
  // The simulation window's layout needs neither the sounds nor an audio output.
  Mixer mixer;
  SoundSimulation simulation(context.project, context.session, mixer, SimulationSetup{});
  SoundSimulationWindow simulationWindow(simulation, context.session, context.project, &window);
  written += save_window(simulationWindow, dir);
  written += save_find_setting(window, texts, dir);
  written += save_findings(window, context, dir);
  written += save_sound_view(window, context, dir);

  written += save_diagnosis(window, dir, false, "frm_diagnose");
  written += save_diagnosis(window, dir, true, "frm_diagnose_test");
  RemoteTriggerWindow& remote = window.remote_trigger_window();
  remote.apply_captions();
  written += save_window(remote, dir);
  PartnerTestWindow& partner = window.partner_test_window();
  partner.apply_captions();
  written += save_window(partner, dir);
  return written;
}

}  // namespace sonarik
