// Everything the GUI run owns besides its windows: the host, texts, settings, the session, the
// one project and the notifier, set up with the folders every program of the package uses.
#pragma once

#include <string>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/project.h"
#include "core/session.h"
#include "ui/gui_host.h"
#include "ui/main_context.h"

namespace sonarik {

struct GuiProgram {
  GuiHost host;
  LanguageTable texts;
  AppSettings settings;
  Session session{host, texts, settings, {}};
  Project project;
  MainNotifier notifier;
  MainContext context{project, session, notifier};
  std::string languageFolder;
  std::string stateFolder;    // where the recovery copy of unsaved work is kept
  std::string runtimeFolder;  // where the window claims the file it has open

  // `home` is the --home option (empty: SONARIK_HOME or the executable's folder).
  explicit GuiProgram(const std::string& home);
};

}  // namespace sonarik
