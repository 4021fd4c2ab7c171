#include "ui/status_area.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

#include "core/language_table.h"
#include "ui/qt_text.h"

namespace sonarik {

StatusArea::StatusArea(QWidget* parent) : QGroupBox(parent) {
  setObjectName("fra_status");
  auto* grid = new QGridLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName("lab_status");
  status_->setWordWrap(true);
  status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(status_, 0, 0, 1, 3);
  for (int i = 0; i < 2; ++i) {
    Bar& b = bars_[i];
    b.caption = new QLabel(this);
    b.caption->setObjectName(QString("lab_fortschritt(%1)").arg(i + 2));
    b.bar = new QProgressBar(this);
    b.bar->setObjectName(QString("bar_fortschritt(%1)").arg(i));
    b.bar->setRange(0, 1000);
    b.bar->setTextVisible(false);
    b.value = new QLabel(this);
    b.value->setObjectName(QString("lab_fortschritt(%1)").arg(i));
    b.value->setMinimumWidth(b.value->fontMetrics().horizontalAdvance("100 %") + 4);
    b.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(b.caption, i + 1, 0);
    grid->addWidget(b.bar, i + 1, 1);
    grid->addWidget(b.value, i + 1, 2);
    // The frame keeps its height whether or not a bar shows, so the pages above do not jump.
    for (QWidget* w : {static_cast<QWidget*>(b.caption), static_cast<QWidget*>(b.bar),
                       static_cast<QWidget*>(b.value)}) {
      QSizePolicy policy = w->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      w->setSizePolicy(policy);
    }
    show_bar(i + 1, false);
  }
  grid->setColumnStretch(1, 1);
}

void StatusArea::apply_captions(const LanguageTable& texts) {
  setTitle(qt(texts.text(30)));
  bars_[0].caption->setText(qt(texts.text(0) + ":"));
  bars_[1].caption->setText(qt(texts.text(587)));
  status_->clear();
}

void StatusArea::set_status(const QString& text) {
  status_->setText(text);
}

QString StatusArea::status() const {
  return status_->text();
}

StatusArea::Bar* StatusArea::bar_at(int bar) {
  return bar == 1 || bar == 2 ? &bars_[bar - 1] : nullptr;
}

void StatusArea::show_bar(int bar, bool visible) {
  if (Bar* b = bar_at(bar)) {
    b->caption->setVisible(visible);
    b->bar->setVisible(visible);
    b->value->setVisible(visible);
  }
}

void StatusArea::set_value(int bar, double percent) {
  Bar* b = bar_at(bar);
  if (!b) return;
  const double clamped = std::clamp(percent, 0.0, 100.0);
  b->bar->setValue(static_cast<int>(std::lround(clamped * 10)));
  b->value->setText(QString("%1 %").arg(static_cast<int>(std::floor(clamped))));
}

}  // namespace sonarik
