// The SD card frame `fra_sdcard`: which drive is chosen and whether a card is in it, the card
// size behind the memory bar, and the button that writes the project to the card.
#pragma once

#include <QGroupBox>

class QComboBox;
class QLabel;
class QPushButton;

namespace sonarik {

class LanguageTable;

class SdArea : public QGroupBox {
 public:
  static constexpr int kSizeRows = 8;  // 1, 2, 4 .. 128 GB

  explicit SdArea(QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  // The frame caption for a card of `bytes`: rewritten only when it differs.
  void show_card_size(const LanguageTable& texts, double bytes);
  void show_drive(const QString& text);
  // The size row of `bytes`, or its GB figure as the list's text when no row has that size.
  void select_size(double bytes);
  // The bytes of size row `row`.
  static double row_bytes(int row);

  QPushButton* transfer_button() const { return transfer_; }
  QComboBox* size_list() const { return sizes_; }
  QLabel* drive_label() const { return drive_; }

 private:
  QLabel* drive_;
  QComboBox* sizes_;
  QPushButton* transfer_;
};

}  // namespace sonarik
