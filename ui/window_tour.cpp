#include "ui/window_tour.h"

#include <QInputDialog>
#include <QSlider>
#include <algorithm>

#include "image/assignment_printout.h"
#include "link/diagnosis_frame.h"
#include "link/diagnosis_recording.h"
#include "platform/printout_renderer.h"
#include "sdcard/project_check.h"
#include "sdcard/sound_levels.h"
#include "ui/diagnosis_plot.h"
#include "ui/diagnosis_window.h"
#include "ui/find_setting_dialogs.h"
#include "ui/findings_window.h"
#include "ui/function_chooser_dialog.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/output_chooser_dialog.h"
#include "ui/partner_test_window.h"
#include "ui/print_preview_dialog.h"
#include "ui/remote_trigger_window.h"
#include "ui/shared_preview.h"
#include "ui/sound_chooser_dialog.h"
#include "ui/sound_simulation_window.h"
#include "ui/sound_view_window.h"

namespace sonarik {
namespace {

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

// The sound view's slot: the first that loops and has a sound, else the first with a sound.
int sound_view_slot(const Project& project) {
  int chosen = 0;
  for (int n = kSlotCount; n >= 1; --n)
    if (project.slot(n).in_use() && (chosen == 0 || slot_loops(project, n))) chosen = n;
  return chosen;
}

// The check's list for a copy of the project with the faults owners meet most: a sound file
// gone, a setting beyond its range, two roles on one channel.
std::vector<Finding> typical_findings(const MainContext& context) {
  Project faulty = context.project;
  faulty.slot(5).fileName = faulty.projectFolder + "gone.wav";
  faulty.cv.set(300, 2500);
  faulty.cv.set(5, faulty.cv.integer(5) | 1 << 4);
  faulty.cv.set(322, 5);
  return check_project(faulty, context.session);
}

QWidget* shown(QWidget& window) {
  window.show();
  return &window;
}

void hide(QWidget& window) {
  window.hide();
}

}  // namespace

// Declared in the order they go: the windows before the simulation they show, the simulation
// before its mixer.
struct WindowTour::Owned {
  Mixer mixer;
  std::unique_ptr<SoundSimulation> simulation;
  std::unique_ptr<SoundSimulationWindow> simulationWindow;
  std::unique_ptr<SoundChooserDialog> sounds;
  std::unique_ptr<QInputDialog> query;
  std::unique_ptr<QInputDialog> choice;
  std::unique_ptr<FindingsWindow> findings;
  std::unique_ptr<SoundViewWindow> soundView;
  std::unique_ptr<PrintPreviewDialog> printPreview;
};

WindowTour::WindowTour(MainWindow& main, MainContext& context) : owned_(std::make_unique<Owned>()) {
  Owned& o = *owned_;
  const LanguageTable& texts = context.session.texts;
  const auto diagnosis = [&main](bool testMode) {
    return [&main, testMode]() -> QWidget* {
      DiagnosisWindow& window = main.diagnosis_window();
      window.open(DiagnosisSource::SdCard, testMode);
      window.plot().choose(static_cast<int>(PlotValue::Battery), true);
      window.play(pulling_away_recording());
      // The slider moved along the whole recording, as a user plays it through.
      auto* slider = window.findChild<QSlider*>("sli_diagnose");
      for (int n = 2; n <= slider->maximum(); ++n) slider->setValue(n);
      window.resize(window.sizeHint());
      return &window;
    };
  };
  const auto close = [](QWidget& window) { window.close(); };
  stops_ = {
      {{},
       [&main, &context] {
         FunctionChooserDialog& functions = FunctionChooserDialog::of(&main);
         functions.apply_captions(context.project, context.session.texts);
         functions.fit_to_content();
         return shown(functions);
       },
       hide},
      {{},
       [&main, &context] {
         OutputChooserDialog& outputs = OutputChooserDialog::of(&main);
         outputs.apply_captions(context.session.texts);
         outputs.fit_to_content();
         return shown(outputs);
       },
       hide},
      {{},
       [&o, &main, &context, &texts] {
         o.sounds = std::make_unique<SoundChooserDialog>(
             texts, context.session.settings, shared_sound_preview(context.notifier), QString(),
             context.project.projectFolder, &main);
         return shown(*o.sounds);
       },
       hide},
      // The simulation window's layout needs neither the sounds nor an audio output.
      {{},
       [&o, &main, &context] {
         o.simulation = std::make_unique<SoundSimulation>(context.project, context.session, o.mixer,
                                                          SimulationSetup{});
         o.simulationWindow = std::make_unique<SoundSimulationWindow>(
             *o.simulation, context.session, context.project, &main);
         return shown(*o.simulationWindow);
       },
       hide},
      // Edit > Find a setting: the query as typed, and the choice among a caption word's matches.
      {{},
       [&o, &main, &texts] {
         o.query = find_query_dialog(texts, &main);
         o.query->setTextValue("213");
         return shown(*o.query);
       },
       hide},
      {{},
       [&o, &main, &texts] {
         o.choice = find_choice_dialog(texts, find_settings(texts, "servo"), &main);
         return shown(*o.choice);
       },
       hide},
      {{},
       [&o, &main, &context] {
         o.findings = std::make_unique<FindingsWindow>(&main, [](const Finding&) {});
         o.findings->show_findings(typical_findings(context), context.session);
         return shown(*o.findings);
       },
       hide},
      {{},
       [&o, &main, &context]() -> QWidget* {
         const int slot = sound_view_slot(context.project);
         if (slot == 0) return nullptr;
         o.soundView = std::make_unique<SoundViewWindow>(
             context, slot, [] {}, &main);
         return shown(*o.soundView);
       },
       hide},
      {{},
       [&o, &main, &context] {
         Session& s = context.session;
         o.printPreview = std::make_unique<PrintPreviewDialog>(
             s, assignment_printout(context.project, s.texts, print_date_text()), "Sonarik.pdf",
             context.project.projectFolder, &main);
         return shown(*o.printPreview);
       },
       hide},
      {"frm_diagnose", diagnosis(false), close},
      {"frm_diagnose_test", diagnosis(true), close},
      {{},
       [&main] {
         RemoteTriggerWindow& remote = main.remote_trigger_window();
         remote.apply_captions();
         return shown(remote);
       },
       hide},
      {{},
       [&main] {
         PartnerTestWindow& partner = main.partner_test_window();
         partner.apply_captions();
         return shown(partner);
       },
       hide},
  };
}

WindowTour::~WindowTour() = default;

}  // namespace sonarik
