#include "ui/sequence_list_delegate.h"

#include <QComboBox>
#include <QTimer>

#include "ui/qt_text.h"
#include "ui/sequence_grid_model.h"

namespace sonarik {
namespace {

// The entry the list opened at, kept on the list itself.
constexpr const char* kOpenedAt = "openedAt";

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
