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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void notes_edited();

  MainContext& context_;
  QLabel* path_;
  QPlainTextEdit* notes_;
  bool filling_ = false;
  bool typed_ = false;  // typed since the last step
};

}  // namespace sonarik
