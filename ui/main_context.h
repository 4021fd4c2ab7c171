// What every page and window of the GUI shares: the one project, the session (GuiHost, language
// table, program settings, operation flags) and a notifier through which the main window tells
// the pages to refresh from the model.
//
// Usage by a page:
//   connect(&context.notifier, &MainNotifier::projectChanged, this, &Page::refresh);
//   connect(&context.notifier, &MainNotifier::languageChanged, this, &Page::apply_captions);
//   connect(&context.notifier, &MainNotifier::settingsChanged, this, &Page::refresh_memory_bar);
//   if (context.notifier.locked()) return;   // a long operation runs: buttons do nothing
//   ... edit context.project through a model function that marks it changed and reports the
//   edit (apply_edit, image/model_edit.h), then refresh from the model and name the step.
#pragma once

#include <QObject>
#include <QString>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

class MainNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // True while a long operation runs (lock_window .. unlock_window); buttons that start
  // commands ignore clicks then.
  bool locked() const { return locked_; }
  void set_locked(bool locked) {
    if (locked_ == locked) return;
    locked_ = locked;
    emit lockChanged(locked);
  }

 signals:
  // The project's content was replaced (new, open, import) or changed outside the page that
  // shows it; every page refills its controls from the model.
  void projectChanged();
  // The language table was reloaded; every page sets its captions again.
  void languageChanged();
  // A program setting that pages show changed (the SD card size behind the memory bar).
  void settingsChanged();
  void lockChanged(bool locked);
  // One user action changed the project; `step` names it for the Edit menu's undo entry.
  void edited(const QString& step);
  // The module's driving-sound table position while the diagnosis window is active, for the
  // throttle curve's mark; -1 when the mark goes (the window closed).
  void liveTablePositionChanged(int position);

 private:
  bool locked_ = false;
};

struct MainContext {
  Project& project;
  Session& session;
  MainNotifier& notifier;
};

}  // namespace sonarik
