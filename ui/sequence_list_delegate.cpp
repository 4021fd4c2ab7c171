#include "ui/sequence_list_delegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "ui/qt_text.h"
#include "ui/sequence_grid_model.h"

namespace sonarik {
namespace {

// The entry the list opened at, kept on the list itself.
constexpr const char* kOpenedAt = "openedAt";

// Escape in the open list leaves the cell as it was and closes the list with its popup: the list
// was opened for a choice, and a closed list still sitting over the cell would need a second
// Escape to go away.
class EscapeLeavesTheCell : public QObject {
 public:
  EscapeLeavesTheCell(QComboBox* list, SequenceListDelegate* delegate)
      : QObject(list), list_(list), delegate_(delegate) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      // After the popup has handled the key and hidden itself.
      QTimer::singleShot(0, delegate_, [list = list_, delegate = delegate_] {
        if (list) emit delegate->closeEditor(list, QAbstractItemDelegate::RevertModelCache);
      });
    }
    return false;
  }

 private:
  QPointer<QComboBox> list_;
  SequenceListDelegate* delegate_;
};

}  // namespace

SequenceListDelegate::SequenceListDelegate(const QString& listName, QObject* parent)
    : QStyledItemDelegate(parent), listName_(listName) {}

QWidget* SequenceListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& cell) const {
  const auto* model = qobject_cast<const SequenceGridModel*>(cell.model());
  if (!model || model->cell_kind(cell) != SequenceGridModel::Cell::List) return nullptr;
  auto* list = new QComboBox(parent);
  list->setObjectName(listName_);
  list->setMaxVisibleItems(20);
  list->view()->installEventFilter(
      new EscapeLeavesTheCell(list, const_cast<SequenceListDelegate*>(this)));
  // The list opens at once, as the cell was entered to choose from it.
  QTimer::singleShot(0, list, [list] {
    if (list->isVisible()) list->showPopup();
  });
  // Picking an entry is the commit; the user need not leave the list first.
  connect(list, &QComboBox::activated, this, [this, list] {
    auto* self = const_cast<SequenceListDelegate*>(this);
    emit self->commitData(list);
    emit self->closeEditor(list);
  });
  return list;
}

void SequenceListDelegate::setEditorData(QWidget* editor, const QModelIndex& cell) const {
  auto* list = qobject_cast<QComboBox*>(editor);
  const auto* model = qobject_cast<const SequenceGridModel*>(cell.model());
  if (!list || !model) return;
  const DropDownList entries = model->list_for(cell);
  const QSignalBlocker quiet(list);
  list->clear();
  for (const std::string& entry : entries.entries) list->addItem(qt(entry));
  // A value the list has no entry for (from a project file) opens with nothing chosen.
  list->setCurrentIndex(entries.selected);
  list->setProperty(kOpenedAt, entries.selected);
}

void SequenceListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& cell) const {
  auto* list = qobject_cast<QComboBox*>(editor);
  // Only another entry is an edit: the list may write the same value in another form ("1.500 ms"
  // for a cell of "1,500 ms"), which must not change the project.
  if (!list || list->currentIndex() < 0 ||
      list->currentIndex() == list->property(kOpenedAt).toInt())
    return;
  model->setData(cell, list->currentText(), Qt::EditRole);
}

void SequenceListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

}  // namespace sonarik
