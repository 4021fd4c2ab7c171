// Every window of the program besides the main one, each opened as a user first meets it and
// filled with something to show. The pictures of the windows and the accessibility walk go
// through this one list, so a new window joins both by joining it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace sonarik {

class MainWindow;
struct MainContext;

class WindowTour {
 public:
  WindowTour(MainWindow& main, MainContext& context);
  ~WindowTour();
  WindowTour(const WindowTour&) = delete;
  WindowTour& operator=(const WindowTour&) = delete;

  struct Stop {
    QString name;                    // the window's picture is named after it
    std::function<QWidget*()> open;  // shows the window; nullptr when there is nothing to show
    std::function<void(QWidget&)> close;
  };
  const std::vector<Stop>& stops() const { return stops_; }

 private:
  struct Owned;  // the windows a stop makes for itself, with what they show
  std::unique_ptr<Owned> owned_;
  std::vector<Stop> stops_;
};

}  // namespace sonarik
