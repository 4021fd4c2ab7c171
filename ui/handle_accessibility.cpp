#include "ui/handle_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace sonarik {
namespace {

HandleView* handles_of(QObject* object) {
  return object && object->isWidgetType() ? dynamic_cast<HandleView*>(object) : nullptr;
}

// One handle: it has no QObject of its own, so it asks its picture for everything.
class HandleAccessible : public QAccessibleInterface {
 public:
  HandleAccessible(QWidget* view, int handle) : view_(view), handle_(handle) {}

  bool isValid() const override { return view_ && handle_ < handles()->handle_count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return handles()->handle_name(handle_);
    if (t == QAccessible::Value) return handles()->handle_value(handle_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = handles()->handle_rect(handle_);
    return QRect(view_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::Slider; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = true;
    s.focused = isValid() && view_->hasFocus() && handles()->focused_handle() == handle_;
    s.invisible = !view_ || !view_->isVisible();
    return s;
  }

 private:
  HandleView* handles() const { return handles_of(view_.data()); }

  QPointer<QWidget> view_;
  int handle_;
};

// The picture: its children are its handles, made once each and kept in Qt's cache, so a reader
// meets the same handle object every time it asks.
class HandleViewAccessible : public QAccessibleWidget {
 public:
  explicit HandleViewAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::Chart) {}
  ~HandleViewAccessible() override {
    for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return handles()->handle_count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    while (static_cast<int>(ids_.size()) <= index)
      ids_.push_back(QAccessible::registerAccessibleInterface(
          new HandleAccessible(widget(), static_cast<int>(ids_.size()))));
    return QAccessible::accessibleInterface(ids_[static_cast<size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < static_cast<int>(ids_.size()); ++i)
      if (QAccessible::accessibleInterface(ids_[static_cast<size_t>(i)]) == child) return i;
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    const int focused = handles()->focused_handle();
    return widget()->hasFocus() && focused >= 0 ? child(focused) : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (child(i)->rect().contains(x, y)) return child(i);
    return nullptr;
  }

 private:
  HandleView* handles() const { return handles_of(widget()); }

  mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* handle_view_factory(const QString&, QObject* object) {
  return handles_of(object) ? new HandleViewAccessible(static_cast<QWidget*>(object)) : nullptr;
}

}  // namespace

void install_handle_accessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(handle_view_factory);
    return true;
  }();
  (void)installed;
}

void announce_handle_focus(QWidget& view, int handle) {
  if (!QAccessible::isActive() || handle < 0) return;
  QAccessibleEvent event(&view, QAccessible::Focus);
  event.setChild(handle);
  QAccessible::updateAccessibility(&event);
}

}  // namespace sonarik
