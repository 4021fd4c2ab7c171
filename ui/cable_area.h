// The data cable frame `fra_q_usb_7`: the port list, the button that sends the whole project
// over the cable and the button of the cable diagnosis.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <functional>
#include <vector>

#include "link/port_directory.h"

class QPushButton;

namespace sonarik {

struct AppSettings;
class LanguageTable;

// The port list `cmb_port`: editable, so a device path can be typed; it asks for the devices
// present each time it opens, as adapters come and go while the program runs.
class PortList : public QComboBox {
 public:
  explicit PortList(QWidget* parent) : QComboBox(parent) {}
  std::function<void()> beforePopup;

  void showPopup() override {
    if (beforePopup) beforePopup();
    QComboBox::showPopup();
  }
};

class CableArea : public QGroupBox {
 public:
  explicit CableArea(QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  // Row 0 is the automatic search, then one row per present device; the current choice is
  // selected, or shown as typed text when it is not one of the rows.
  void show_ports(const std::vector<PortEntry>& present, const AppSettings& settings);

  PortList* port_list() const { return ports_; }
  QPushButton* transfer_button() const { return transfer_; }
  QPushButton* diagnosis_button() const { return diagnosis_; }

 private:
  PortList* ports_;
  QPushButton* transfer_;
  QPushButton* diagnosis_;
};

}  // namespace sonarik
