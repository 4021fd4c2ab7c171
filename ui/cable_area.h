// The data cable frame `fra_q_usb_7`: the port list, the button that sends the whole project
// over the cable and the button of the cable diagnosis.
#pragma once

#include <QGroupBox>

class QComboBox;
class QPushButton;

namespace sonarik {

class LanguageTable;

class CableArea : public QGroupBox {
 public:
  explicit CableArea(QWidget* parent);

  // Row 0 is the automatic search, rows 1..32 the port numbers.
  void apply_captions(const LanguageTable& texts);

  QComboBox* port_list() const { return ports_; }
  QPushButton* transfer_button() const { return transfer_; }
  QPushButton* diagnosis_button() const { return diagnosis_; }

 private:
  QComboBox* ports_;
  QPushButton* transfer_;
  QPushButton* diagnosis_;
};

}  // namespace sonarik
