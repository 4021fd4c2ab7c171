#include "ui/notes_page.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/text.h"
#include "image/model_edit.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kNotesStep = 21;  // "Notes"

// The project keeps the file's CR LF line ends; the editor works with LF.
QString editor_text(const std::string& notes) {
  return qt(replace_all(notes, "\r\n", "\n"));
}
std::string model_text(const QString& text) {
  return replace_all(std_text(text), "\n", "\r\n");
}

}  // namespace

NotesPage::NotesPage(MainContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName("pic_notiz");
  auto* layout = new QVBoxLayout(this);
  path_ = new QLabel(this);
  path_->setObjectName("lab_notiz_datei");
  path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  path_->setWordWrap(true);
  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName("txt_notiz");
  layout->addWidget(path_);
  layout->addWidget(notes_, 1);
  connect(notes_, &QPlainTextEdit::textChanged, this, &NotesPage::notes_edited);
  notes_->installEventFilter(this);
}

// A run of typing is one step of the Edit menu, ended when the notes lose the focus (to the
// menu as well); while they have it, Ctrl+Z is the editor's own undo of single keys.
bool NotesPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == notes_ && event->type() == QEvent::FocusOut && typed_) {
    typed_ = false;
    emit context_.notifier.edited(qt(context_.session.text(kNotesStep)));
  }
  return QWidget::eventFilter(watched, event);
}

void NotesPage::refresh() {
  filling_ = true;
  typed_ = false;
  path_->setText(qt(context_.project.filePath));
  const QString text = editor_text(context_.project.notes);
  if (notes_->toPlainText() != text) notes_->setPlainText(text);
  filling_ = false;
}

void NotesPage::notes_edited() {
  if (filling_ || context_.project.loading) return;
  if (changed_anything(
          edit_notes(context_.project, context_.session, model_text(notes_->toPlainText()))))
    typed_ = true;
}

}  // namespace sonarik
