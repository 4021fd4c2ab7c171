#include "ui/screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabWidget>

#include "ui/config_page.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/sequence_editors.h"
#include "ui/sequence_grid.h"
#include "ui/sequence_grid_model.h"
#include "ui/sound_measurements.h"
#include "ui/window_tour.h"

namespace sonarik {
namespace {

constexpr int kConfigPage = 6;

bool save_picture(QWidget& widget, const QDir& dir, const QString& name) {
  // A page built just now settles its layout over more than one round of events.
  for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
  return widget.grab().save(dir.filePath(name + ".png"));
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

  WindowTour tour(window, context);
  for (const WindowTour::Stop& stop : tour.stops()) {
    QWidget* shown = stop.open();
    if (!shown) continue;
    written += save_picture(*shown, dir, stop.name.isEmpty() ? shown->objectName() : stop.name);
    stop.close(*shown);
  }
  return written;
}

}  // namespace sonarik
