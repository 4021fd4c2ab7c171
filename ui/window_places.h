// Every top-level window of the program opens inside the screen it appears on, at the size and
// place the user left it in the last run. Laptop screens (1366 x 768, 1280 x 800) are smaller
// than some windows would like to be; a window that does not fit lays out smaller or scrolls.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace sonarik {

struct AppSettings;

// Moves and, where needed, shrinks `window` so that it lies with its frame inside the available
// area of its screen. The frame of a window not shown yet is taken to be as wide as
// `frameSample`'s (the main window's), which the window manager drew already.
// `placeOnly` moves the window without changing its size.
void fit_into_screen(QWidget& window, const QWidget* frameSample = nullptr, bool placeOnly = false);

// Watches every named top-level window of the application: on its first showing in the run it
// gets its stored place, each showing fits it into the screen, and each hiding stores the place.
class WindowPlaces : public QObject {
 public:
  WindowPlaces(AppSettings& settings, QWidget& mainWindow);
  ~WindowPlaces() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void shown(QWidget& window);
  void hidden(QWidget& window);
  void fit_while_settling(QWidget& window);

  AppSettings& settings_;
  QWidget& mainWindow_;
  QSet<QString> placed_;     // windows that got their stored place in this run
  QSet<QWidget*> settling_;  // shown just now: the window manager may still frame and move it
};

}  // namespace sonarik
