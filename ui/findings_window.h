// The project check's findings as a list beside the main window; choosing an entry shows the
// control or sound slot it concerns.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "sdcard/project_check.h"

class QListWidget;

namespace sonarik {

class FindingsWindow : public QDialog {
 public:
  using Jump = std::function<void(const Finding&)>;
  FindingsWindow(QWidget* parent, Jump jump);

  // Fills the list and shows the window without waiting for it.
  void show_findings(const std::vector<Finding>& findings, const Session& session);

 private:
  QListWidget* list_;
  std::vector<Finding> findings_;
  Jump jump_;
};

}  // namespace sonarik
