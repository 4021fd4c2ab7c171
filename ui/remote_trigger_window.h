// `frm_rs232_function`: three rows of a function picker and momentary, latch-on and latch-off
// buttons that switch module functions from the PC while the module is in remote trigger mode.
#pragma once

#include <QWidget>
#include <array>

#include "link/cable_link.h"
#include "link/remote_trigger.h"
#include "ui/window_cable.h"

class QPushButton;

namespace sonarik {

struct MainContext;
class FunctionPickerControl;

class RemoteTriggerWindow : public QWidget {
 public:
  RemoteTriggerWindow(MainContext& context, QWidget* parent);

  // Opens the port (a module must identify itself), shows the window and puts the module into
  // remote trigger mode. False, with the user told why, when the port did not open.
  bool open();
  // Caption, button texts and the rows' functions from the settings.
  void apply_captions();

  // Row 0..2 switches its function; what the buttons do.
  void switch_row(int row, bool on);
  // The row's picker takes function `function`, kept at once in the settings.
  void set_row_function(int row, int function);
  int row_function(int row) const;
  CableLink& link() { return cable_.link; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void choose_function(int row);
  void show_function(int row, int function);
  // An exchange that ended the window's life closes it.
  void finish(CommandResult result);

  MainContext& context_;
  WindowCable cable_;
  RemoteTrigger trigger_;
  bool closeRequested_ = false;
  bool ended_ = false;
  std::array<FunctionPickerControl*, kRemoteRowCount> pickers_{};
  std::array<std::array<QPushButton*, 3>, kRemoteRowCount> buttons_{};
};

}  // namespace sonarik
