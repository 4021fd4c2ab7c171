#include "ui/screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include "ui/config_page.h"
#include "ui/function_chooser_dialog.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/output_chooser_dialog.h"
#include "ui/qt_text.h"
#include "ui/shared_preview.h"
#include "ui/sound_chooser_dialog.h"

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
  written += save_config_tabs(window, dir);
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
  return written;
}

}  // namespace sonarik
