#include "ui/cable_area.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "link/port_choice.h"
#include "ui/qt_text.h"

namespace sonarik {

CableArea::CableArea(QWidget* parent) : QGroupBox(parent) {
  setObjectName("fra_q_usb_7");
  auto* grid = new QGridLayout(this);
  ports_ = new PortList(this);
  ports_->setObjectName("cmb_port");
  ports_->setEditable(true);
  // A typed path is a choice, not a new row: the rows are the devices the system has.
  ports_->setInsertPolicy(QComboBox::NoInsert);
  ports_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ports_->setMinimumContentsLength(16);
  ports_->addItem(QString());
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
  const bool automatic = ports_->currentIndex() == 0;
  ports_->setItemText(0, qt(texts.text(579)));
  if (automatic) ports_->setEditText(ports_->itemText(0));
  transfer_->setText(qt(texts.text(577)));
  diagnosis_->setText(qt(texts.text(578)));
}

}  // namespace sonarik

namespace sonarik {

void CableArea::show_ports(const std::vector<PortEntry>& present, const AppSettings& settings) {
  const QSignalBlocker quiet(ports_);
  while (ports_->count() > 1) ports_->removeItem(ports_->count() - 1);
  for (const PortEntry& entry : present) ports_->addItem(qt(port_caption(entry)), qt(entry.device));
  // The list opens as wide as its longest device name, whatever the field's width.
  ports_->view()->setMinimumWidth(ports_->view()->sizeHintForColumn(0) + 24);
  const int row = chosen_port_row(settings, present);
  ports_->setCurrentIndex(row);
  if (row < 0) ports_->setEditText(qt(chosen_port_text(settings)));
}

}  // namespace sonarik
