// Pictures whose handles the user drags (the driving-sound diagram, the channel thresholds): a
// screen reader meets each handle as a slider of its own, with its name and value, and hears
// when the focus moves from handle to handle inside the one picture.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace sonarik {

class HandleView {
 public:
  virtual ~HandleView() = default;
  virtual int handle_count() const = 0;
  virtual QString handle_name(int handle) const = 0;
  virtual QString handle_value(int handle) const = 0;
  virtual QRect handle_rect(int handle) const = 0;  // in the picture's coordinates
  virtual int focused_handle() const = 0;           // -1: none
};

// Lets Qt's accessibility find the handles of every HandleView widget; called once per run.
void install_handle_accessibility();

// Tells readers that `handle` of `view` has the focus now.
void announce_handle_focus(QWidget& view, int handle);

}  // namespace sonarik
