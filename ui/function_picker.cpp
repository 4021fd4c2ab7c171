#include "ui/function_picker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <iterator>

namespace sonarik {
namespace {

constexpr int kPadFirstPicker[] = {277, 389};
constexpr int kPickersPerBand = 12;
const QColor kBandColours[] = {{255, 192, 192}, {192, 255, 192}, {255, 255, 192}, {192, 192, 255}};

}  // namespace

QColor control_pad_band_colour(int picker) {
  for (int first : kPadFirstPicker) {
    const int band = picker < first ? -1 : (picker - first) / kPickersPerBand;
    if (band >= 0 && band < static_cast<int>(std::size(kBandColours))) return kBandColours[band];
  }
  return {};
}

FunctionPickerControl::FunctionPickerControl(Kind kind, int number, QWidget* parent)
    : QWidget(parent), kind_(kind), number_(number) {
  setObjectName(
      QString(kind == Kind::Function ? "uctr_funktion(%1)" : "uctr_ausgang(%1)").arg(number));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FunctionPickerControl::set_funktion(const QString& name) {
  funktion_ = name;
  update();
}

void FunctionPickerControl::set_back_color(const QColor& colour) {
  back_ = colour;
  update();
}

QSize FunctionPickerControl::sizeHint() const {
  QStyleOptionComboBox option;
  option.initFrom(this);
  const QSize text(fontMetrics().horizontalAdvance(funktion_.isEmpty() ? QString("-") : funktion_),
                   fontMetrics().height());
  return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this).expandedTo({80, 0});
}

QSize FunctionPickerControl::minimumSizeHint() const {
  return {60, sizeHint().height()};
}

void FunctionPickerControl::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.editable = false;
  option.frame = true;
  // The name is elided by the style when the picker is narrower than it; the tool tip has it all.
  option.currentText = funktion_;
  if (back_.isValid()) {
    option.palette.setColor(QPalette::Button, back_);
    option.palette.setColor(QPalette::Base, back_);
    option.palette.setColor(QPalette::ButtonText, Qt::black);
  }
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void FunctionPickerControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

void FunctionPickerControl::keyPressEvent(QKeyEvent* event) {
  const bool opens = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                     event->key() == Qt::Key_Enter || event->key() == Qt::Key_F4 ||
                     (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
  if (!opens) {
    QWidget::keyPressEvent(event);
    return;
  }
  emit clicked();
}

}  // namespace sonarik
