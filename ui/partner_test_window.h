// The partner test window ("Mardolin - Test"): drives a partner device on port 6 with speed,
// volume and one function, one short frame every 100 ms.
#pragma once

#include <QWidget>

#include "link/cable_link.h"
#include "link/remote_trigger.h"
#include "platform/qt_serial_port.h"
#include "platform/serial_port_directory.h"

class QSlider;
class QTimer;

namespace sonarik {

struct MainContext;
class FunctionPickerControl;

class PartnerTestWindow : public QWidget {
 public:
  static constexpr int kTickMs = 100;

  PartnerTestWindow(MainContext& context, QWidget* parent);

  // Opens port 6 and starts the frames; a port that did not open ends the window at the first
  // tick with the user told.
  void open();
  // The picker back at its first function and the sliders at rest.
  void apply_captions();
  PartnerFrames& frames() { return partner_.frames(); }
  CableLink& link() { return link_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void choose_function();
  void show_function(int function);
  void tick();

  MainContext& context_;
  QtSerialPort port_;
  SerialPortDirectory directory_;
  CableLink link_;
  PartnerTest partner_;
  QTimer* timer_ = nullptr;
  FunctionPickerControl* picker_ = nullptr;
  QSlider* speed_ = nullptr;
  QSlider* volume_ = nullptr;
};

}  // namespace sonarik
