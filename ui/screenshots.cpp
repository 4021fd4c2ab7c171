#include "ui/screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

#include "ui/function_chooser_dialog.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/output_chooser_dialog.h"
#include "ui/qt_text.h"
#include "ui/shared_preview.h"
#include "ui/sound_chooser_dialog.h"
#include "ui/sound_simulation_window.h"

namespace sonarik {
namespace {

bool save_picture(QWidget& widget, const QDir& dir, const QString& name) {
  QCoreApplication::processEvents();
  return widget.grab().save(dir.filePath(name + ".png"));
}

// A window as the user first sees it: shown, laid out, then hidden again.
bool save_window(QWidget& window, const QDir& dir) {
  window.show();
  const bool saved = save_picture(window, dir, window.objectName());
  window.hide();
  return saved;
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
    written += save_picture(window, dir, QString("frm_main_page%1").arg(page));
  }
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
  SoundSimulationWindow simulationWindow(simulation, texts, &window);
  written += save_window(simulationWindow, dir);
  return written;
}

}  // namespace sonarik
