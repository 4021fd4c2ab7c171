#include "ui/accessible_names.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace sonarik {
namespace {

constexpr const char* kNamedFromSurroundings = "sonarikNamedFromSurroundings";

}  // namespace

QString spoken_caption(const QString& caption) {
  QString text;
  text.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // the marked letter (or "&&") stays
    text += caption[i];
  }
  text = text.simplified();
  while (text.endsWith(':')) text.chop(1);
  return text.trimmed();
}

void name_control(QWidget& control, const QString& name) {
  const QString spoken = spoken_caption(name);
  if (spoken.isEmpty()) return;
  // A name given here replaces one read from the surroundings, also after a language change.
  if (control.property(kNamedFromSurroundings).isValid())
    control.setProperty(kNamedFromSurroundings, QVariant());
  if (control.accessibleName() != spoken) control.setAccessibleName(spoken);
}

void label_field(QLabel& caption, QWidget& field, const QString& unit) {
  caption.setBuddy(&field);
  const QString unitSpoken = spoken_caption(unit);
  name_control(field, unitSpoken.isEmpty()
                          ? caption.text()
                          : spoken_caption(caption.text()) + " (" + unitSpoken + ")");
}

namespace {

QString surroundings_caption(const QWidget& control) {
  const QWidget* child = &control;
  for (const QWidget* w = control.parentWidget(); w; child = w, w = w->parentWidget()) {
    if (const auto* frame = qobject_cast<const QGroupBox*>(w); frame && !frame->title().isEmpty())
      return frame->title();
    // A tab's page sits in the tab widget's stack: the page is `child`, the stack `w`.
    if (qobject_cast<const QStackedWidget*>(w))
      if (const auto* tabs = qobject_cast<const QTabWidget*>(w->parentWidget()))
        if (const int at = tabs->indexOf(const_cast<QWidget*>(child)); at >= 0)
          return tabs->tabText(at);
  }
  // Without a frame or tab around it, its tool tip says what it is, else its window's title.
  if (!control.toolTip().isEmpty()) return control.toolTip();
  return control.window()->windowTitle();
}

class WindowNamer : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType())
      if (auto* window = static_cast<QWidget*>(watched); window->isWindow())
        name_from_surroundings(*window);
    return false;
  }
};

bool has_own_name(QWidget& control) {
  if (control.property(kNamedFromSurroundings).toBool()) return false;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
  return face && !face->text(QAccessible::Name).trimmed().isEmpty();
}

}  // namespace

void name_from_surroundings(QWidget& root) {
  for (QWidget* control : root.findChildren<QWidget*>()) {
    // A control whose focus goes to another (a tab widget to its tab bar) takes none itself, so
    // a reader does not meet it as a nameless stop of its own.
    if (control->focusProxy()) control->setFocusPolicy(Qt::NoFocus);
    // Likewise a scrolling area: Tab goes to the controls inside, and it scrolls to them.
    if (auto* area = qobject_cast<QScrollArea*>(control); area && area->widget())
      area->setFocusPolicy(Qt::NoFocus);
    if (!(control->focusPolicy() & Qt::TabFocus) || has_own_name(*control)) continue;
    const QString caption = surroundings_caption(*control);
    if (caption.isEmpty()) continue;
    name_control(*control, caption);
    control->setProperty(kNamedFromSurroundings, true);
  }
}

void name_windows_when_shown() {
  static WindowNamer* namer = [] {
    auto* filter = new WindowNamer(qApp);
    qApp->installEventFilter(filter);
    return filter;
  }();
  (void)namer;
}

}  // namespace sonarik
