// A main window over a fresh program folder, with scripted answers for every box and dialog and
// a drive query without a card.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"
#include "ui/gui_program.h"
#include "ui/main_window.h"

namespace sonarik::testing {

struct GuiFixture {
  TempFolder home;
  TempFolder files;
  GuiProgram program{home.path()};
  std::deque<Answer> answers;  // when empty the box's safe answer
  std::vector<MessageRequest> messages;
  std::deque<std::optional<std::string>> chosenFiles;  // when empty the dialog is cancelled
  std::vector<bool> dialogsForSaving;
  std::unique_ptr<MainWindow> window;

  GuiFixture();
  ~GuiFixture();

  // soundmodul.ini of the program folder.
  void write_settings(const std::string& lines) const;
  // A project file of a new project with `notes`; returns its path.
  std::string write_project(const std::string& name, const std::string& notes = "") const;

  void start(const std::string& projectPath = {}) { window->start(projectPath); }
  // The menu entry or toolbar button of that object name, triggered.
  void trigger(const char* objectName);
  QAction* action(const char* objectName) const;
  Project& project() { return program.project; }
};

}  // namespace sonarik::testing
