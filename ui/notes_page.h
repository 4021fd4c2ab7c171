// Page 7 of the main tab strip: the project notes `txt_notiz` under the label that names the
// project file.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace sonarik {

struct MainContext;

class NotesPage : public QWidget {
 public:
  NotesPage(MainContext& context, QWidget* parent);

  // Fills the label and the notes from the project without marking it changed.
  void refresh();

 private:
  void notes_edited();

  MainContext& context_;
  QLabel* path_;
  QPlainTextEdit* notes_;
  bool filling_ = false;
};

}  // namespace sonarik
