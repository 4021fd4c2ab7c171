// The in-grid drop-down list of a sequence grid: filled when its cell is entered, opened at the
// entry of the cell's value, and committed into the model when the user picks an entry or
// leaves the list.
#pragma once

#include <QStyledItemDelegate>

namespace sonarik {

class SequenceListDelegate : public QStyledItemDelegate {
 public:
  SequenceListDelegate(const QString& listName, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& cell) const override;
  void setEditorData(QWidget* editor, const QModelIndex& cell) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& cell) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& cell) const override;

 private:
  QString listName_;
};

}  // namespace sonarik
