#include "ui/window_places.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "core/window_place.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

const QMargins kUsualFrame(4, 32, 4, 4);
constexpr int kSettleLookMs = 50;
constexpr int kSettleLooks = 30;

ScreenRect screen_rect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

// Null until the window manager has framed the window. A frame measured while the window
// manager was still building it (smaller than the window) counts as none yet.
QMargins drawn_frame(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  if (!outer.contains(inner)) return {};
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// The frame the window manager draws around a window: title bar and borders. Before it has
// drawn one, the sample's frame or, without one, a title bar as tall as common desktops draw.
QMargins frame_margins(const QWidget& window, const QWidget* frameSample) {
  if (!drawn_frame(window).isNull()) return drawn_frame(window);
  if (frameSample && !drawn_frame(*frameSample).isNull()) return drawn_frame(*frameSample);
  return kUsualFrame;
}

// Windows of our own, not menus, tool tips or Qt's message boxes, which place themselves.
bool is_placed_window(const QWidget& widget) {
  if (!widget.isWindow() || widget.objectName().isEmpty()) return false;
  const Qt::WindowType type = widget.windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

}  // namespace

void fit_into_screen(QWidget& window, const QWidget* frameSample, bool placeOnly) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available =
      screen->availableGeometry().marginsRemoved(frame_margins(window, frameSample));
  const QRect now = window.geometry();
  const ScreenRect fitted = fit_inside(screen_rect(now), screen_rect(available));
  if (!placeOnly && (fitted.width != now.width() || fitted.height != now.height()))
    window.resize(std::max(fitted.width, window.minimumWidth()),
                  std::max(fitted.height, window.minimumHeight()));
  if (fitted.x != now.x() || fitted.y != now.y())
    window.move(fitted.x - (window.geometry().x() - window.pos().x()),
                fitted.y - (window.geometry().y() - window.pos().y()));
}

WindowPlaces::WindowPlaces(AppSettings& settings, QWidget& mainWindow)
    : QObject(&mainWindow), settings_(settings), mainWindow_(mainWindow) {
  qApp->installEventFilter(this);
}

WindowPlaces::~WindowPlaces() {
  qApp->removeEventFilter(this);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !is_placed_window(*widget)) return false;
  if (type == QEvent::Show) {
    shown(*widget);
  } else if (type == QEvent::Hide) {
    hidden(*widget);
  } else {
    fit_while_settling(*widget);
  }
  return false;
}

void WindowPlaces::shown(QWidget& window) {
  const QString name = window.objectName();
  if (!placed_.contains(name)) {
    placed_.insert(name);
    if (const auto place = read_window_place(settings_, std_text(name)))
      window.setGeometry(place->x, place->y, place->width, place->height);
  }
  // A window the user never placed opens over the main window, as dialogs do; this runs before
  // a dialog would centre itself, and the fitting below would otherwise pin it to a corner.
  if (!window.testAttribute(Qt::WA_Moved) && &window != &mainWindow_) {
    const QRect over = mainWindow_.isVisible() ? mainWindow_.frameGeometry()
                                               : window.screen()->availableGeometry();
    window.move(over.center() - QPoint(window.width() / 2, window.height() / 2));
  }
  fit_into_screen(window, &mainWindow_);
  // The window manager frames and places the window a moment later, and does not always say so
  // with a move: for a short while, whatever it did is fitted into the screen again.
  settling_.insert(&window);
  auto* look = new QTimer(&window);
  look->setInterval(kSettleLookMs);
  connect(look, &QTimer::timeout, this, [this, look, &window, left = kSettleLooks]() mutable {
    fit_while_settling(window);
    if (--left > 0 && settling_.contains(&window)) return;
    settling_.remove(&window);
    look->deleteLater();
  });
  look->start();
}

void WindowPlaces::fit_while_settling(QWidget& window) {
  // Only moved: the size was settled when the window showed, and the program or the user may
  // have sized it since.
  if (settling_.contains(&window) && !drawn_frame(window).isNull())
    fit_into_screen(window, nullptr, true);
}

void WindowPlaces::hidden(QWidget& window) {
  settling_.remove(&window);
  // A window hidden by the program while minimised or full screen keeps the place it had before.
  if (window.isMinimized() || window.isFullScreen()) return;
  const QRect place = window.isMaximized() ? window.normalGeometry() : window.geometry();
  write_window_place(settings_, std_text(window.objectName()), screen_rect(place));
}

}  // namespace sonarik
