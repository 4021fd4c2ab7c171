#include "ui/cable_area.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/language_table.h"
#include "link/port_directory.h"
#include "ui/qt_text.h"

namespace sonarik {

CableArea::CableArea(QWidget* parent) : QGroupBox(parent) {
  setObjectName("fra_q_usb_7");
  auto* grid = new QGridLayout(this);
  ports_ = new QComboBox(this);
  ports_->setObjectName("cmb_port");
  ports_->addItem(QString());
  for (int n = 1; n <= kHighestPortNumber; ++n) ports_->addItem(QString::number(n));
  transfer_ = new QPushButton(this);
  transfer_->setObjectName("cmd_daten_uebertragen(1)");
  diagnosis_ = new QPushButton(this);
  diagnosis_->setObjectName("cmd_q_usb_7(1)");
  grid->addWidget(ports_, 0, 0, 1, 2);
  grid->addWidget(transfer_, 1, 0);
  grid->addWidget(diagnosis_, 1, 1);
}

void CableArea::apply_captions(const LanguageTable& texts) {
  setTitle(qt(texts.text(575)));
  const QSignalBlocker quiet(ports_);
  ports_->setItemText(0, qt(texts.text(579)));
  transfer_->setText(qt(texts.text(577)));
  diagnosis_->setText(qt(texts.text(578)));
}

}  // namespace sonarik
