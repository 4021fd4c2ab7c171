#include "ui/memory_bar.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>

#include "image/sound_list_rules.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kBarHeight = 14;
const QColor kFill(86, 140, 214);
const QColor kOverfull(206, 64, 64);  // more sound than card: the export would not fit

}  // namespace

MemoryBarWidget::MemoryBarWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("memory_bar");
  frame_ = new QFrame(this);
  frame_->setObjectName("shp_speicher(0)");
  frame_->setFrameShape(QFrame::Box);
  // The empty part takes the palette's field colour: white on a light theme, dark on a dark one.
  frame_->setStyleSheet("QFrame { border: 1px solid palette(mid); background: palette(base); }");
  fill_ = new QFrame(this);
  fill_->setObjectName("shp_speicher(1)");
  percent_ = new QLabel(this);
  percent_->setObjectName("Label1(266)");
  percent_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setMinimumSize(200, kBarHeight + percent_->sizeHint().height() + 4);
}

int MemoryBarWidget::frame_width() const {
  return frame_->width();
}

void MemoryBarWidget::show_usage(double bytesTotal, double cardSize, char decimalMark) {
  bytes_ = bytesTotal;
  card_ = cardSize;
  mark_ = decimalMark;
  place();
}

void MemoryBarWidget::resizeEvent(QResizeEvent*) {
  place();
}

void MemoryBarWidget::place() {
  frame_->setGeometry(0, 0, width(), kBarHeight);
  const MemoryBar bar = memory_bar(bytes_, card_, frame_->width(), mark_);
  // The fill may pass the frame's end; the widget's edge is as far as it can show.
  fill_->setGeometry(1, 1, std::clamp(bar.fillWidth - 2, 0, width() - 2), kBarHeight - 2);
  fill_->setStyleSheet(QString("QFrame { background: %1; border: none; }")
                           .arg((bar.fraction > 1 ? kOverfull : kFill).name()));
  percent_->setText(qt(bar.percentText));
  percent_->setGeometry(0, kBarHeight + 2, width(), percent_->sizeHint().height());
}

}  // namespace sonarik
