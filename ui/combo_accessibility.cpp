#include "ui/combo_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace sonarik {
namespace {

// Qt's list box interface in all but the name: the same children (the drop-down list, then the
// text field of an editable list), actions and states, so a reader operates it as before.
class ComboAccessible : public QAccessibleWidget {
 public:
  explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return shown();
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    // The caption (set as the accessible name, or the buddy label's text); a list without either
    // still says what it shows.
    const QString name = QAccessibleWidget::text(QAccessible::Name);
    return name.isEmpty() ? shown() : name;
  }

  int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
    if (index == 1 && combo()->lineEdit())
      return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == combo()->view()) return 0;
    if (combo()->lineEdit() && child->object() == combo()->lineEdit()) return 1;
    return -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view()->isVisible();
    s.editable = combo()->isEditable();
    return s;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  QString localizedActionDescription(const QString& action) const override {
    if (action == showMenuAction() || action == pressAction())
      return QComboBox::tr("Open the combo box selection popup");
    return {};
  }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    if (combo()->view()->isVisible())
      combo()->hidePopup();
    else
      combo()->showPopup();
  }

 private:
  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
  QString shown() const {
    return combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText();
  }
};

QAccessibleInterface* combo_factory(const QString& className, QObject* object) {
  if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType()) return nullptr;
  return new ComboAccessible(static_cast<QComboBox*>(object));
}

}  // namespace

void install_combo_accessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(combo_factory);
    return true;
  }();
  (void)installed;
}

}  // namespace sonarik
