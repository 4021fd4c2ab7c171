// The partner test window ("Mardolin - Test"): drives a partner device on the chosen port with
// speed, volume and one function, one short frame every 100 ms.
#pragma once

#include <QWidget>

#include "link/cable_link.h"
#include "link/remote_trigger.h"
#include "ui/window_cable.h"

class QSlider;
class QTimer;

namespace sonarik {

struct MainContext;
class FunctionPickerControl;

class PartnerTestWindow : public QWidget {
 public:
  static constexpr int kTickMs = 100;

  PartnerTestWindow(MainContext& context, QWidget* parent);

  // Opens the port chosen in the port list and starts the frames; a port that did not open ends the
  // window at the first tick with the user told.
  void open();
  // The picker back at its first function and the sliders at rest.
  void apply_captions();
  PartnerFrames& frames() { return partner_.frames(); }
  CableLink& link() { return cable_.link; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void choose_function();
  void show_function(int function);
  void tick();

  MainContext& context_;
  WindowCable cable_;
  PartnerTest partner_;
  QTimer* timer_ = nullptr;
  FunctionPickerControl* picker_ = nullptr;
  QSlider* speed_ = nullptr;
  QSlider* volume_ = nullptr;
};

}  // namespace sonarik
