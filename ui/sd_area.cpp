/*
 * Builds the SD card frame: the drive label spans the top row, and the size list sits beside the
 * transfer button below it, whose column takes the spare width. Callers push in the captions, the
 * card size and the drive text. select_size marks a size row without firing the list's change
 * signals.
 */
#include "ui/sd_area.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/card_size.h"
#include "core/language_table.h"
#include "core/text.h"
#include "ui/qt_text.h"

namespace sonarik {

SdArea::SdArea(QWidget* parent) : QGroupBox(parent) {
  setObjectName("fra_sdcard");
  auto* grid = new QGridLayout(this);
  drive_ = new QLabel(this);
  drive_->setObjectName("lab_sdcard");
  drive_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  sizes_ = new QComboBox(this);
  sizes_->setObjectName("cmb_sd_size");
  // Row n holds 1 << n gigabytes, so the eight rows run 1, 2, 4 up to 128 GB; row_bytes gives the
  // same figures in bytes.
  for (int row = 0; row < kSizeRows; ++row) sizes_->addItem(QString("%1 GB").arg(1 << row));
  transfer_ = new QPushButton(this);
  transfer_->setObjectName("cmd_daten_uebertragen(0)");
  grid->addWidget(drive_, 0, 0, 1, 2);
  grid->addWidget(sizes_, 1, 0);
  grid->addWidget(transfer_, 1, 1);
  grid->setColumnStretch(1, 1);
}

void SdArea::apply_captions(const LanguageTable& texts) {
  transfer_->setText(qt(texts.text(43)));
}

void SdArea::show_card_size(const LanguageTable& texts, double bytes) {
  // card_size_gb turns the byte count into the GB figure that follows the caption text.
  const QString caption = qt(texts.text(333) + " (" + std::to_string(card_size_gb(bytes)) + " GB)");
  if (caption != title()) setTitle(caption);
}

void SdArea::show_drive(const QString& text) {
  drive_->setText(text);
}

double SdArea::row_bytes(int row) {
  // Decimal gigabytes: row 3 gives 8 × 1,000,000,000 = 8e9 bytes.
  return static_cast<double>(1 << row) * 1'000'000'000.0;
}

void SdArea::select_size(double bytes) {
  // The blocker keeps setCurrentIndex from emitting the list's change signals, so showing a size
  // is not taken as the user choosing one.
  const QSignalBlocker quiet(sizes_);
  // An exact match is needed: 4e9 bytes picks row 2, while 4.1e9 matches no row.
  for (int row = 0; row < kSizeRows; ++row)
    if (row_bytes(row) == bytes) {
      sizes_->setCurrentIndex(row);
      return;
    }
  // With no matching row, e.g. 3e9 bytes, the list shows the format_number figure and " GB" as
  // placeholder text; index -1 clears the selection so the placeholder is shown.
  sizes_->setPlaceholderText(qt(format_number(bytes / 1'000'000'000.0) + " GB"));
  sizes_->setCurrentIndex(-1);
}

}  // namespace sonarik
