// The share of the SD card that the project's sounds take: a frame (`shp_speicher(0)`), its
// fill (`shp_speicher(1)`) and the percentage (`Label1(266)`).
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace sonarik {

struct MemoryBar;

class MemoryBarWidget : public QWidget {
 public:
  explicit MemoryBarWidget(QWidget* parent);

  // Shows the bytes the sounds take against the card size.
  void show_usage(double bytesTotal, double cardSize, char decimalMark);
  int frame_width() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QFrame* frame_;
  QFrame* fill_;
  QLabel* percent_;
  double bytes_ = 0, card_ = 1;
  char mark_ = ',';
};

}  // namespace sonarik
