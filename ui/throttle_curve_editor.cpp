#include "ui/throttle_curve_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/cv_settings.h"
#include "core/language_table.h"
#include "image/diagram_rules.h"
#include "ui/accessible_names.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace sonarik {
namespace {

class CurvePicture : public QWidget {
 public:
  CurvePicture(MainContext& context, const ThrottleCurveEditor& editor, QWidget* parent)
      : QWidget(parent), context_(context), editor_(editor) {
    setObjectName("pic_gas");
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    draw_gas(p, size(), context_.project.cv, context_.session.texts, editor_.curve());
  }

 private:
  MainContext& context_;
  const ThrottleCurveEditor& editor_;
};

}  // namespace

void draw_gas(QPainter& p, QSize size, const CvSettings& cv, const LanguageTable& texts,
              int curve) {
  p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double w = size.width() * kTwipsPerPixel - 100, h = size.height() * kTwipsPerPixel - 100;
  const double cx = 100 + (w - 100) / 2, cy = 100 + (h - 100) / 2;
  const double dx = (w - 100) / 200, dy = (h - 100) / 200;
  auto at = [](double x, double y) { return QPointF(x, y) / kTwipsPerPixel; };
  QPen axis(Qt::black, 2);
  axis.setCosmetic(true);
  p.setPen(axis);
  p.drawLine(at(cx, h), at(cx, 100));
  p.drawLine(at(100, cy), at(w, cy));
  QPen tick(Qt::black, 1);
  tick.setCosmetic(true);
  p.setPen(tick);
  for (int k = 1; k <= 9; ++k)
    for (int side : {-1, 1}) {
      const double x = cx + side * k * (w - 100) / 200 * 10;
      p.drawLine(at(x, cy - 50), at(x, cy + 60));
    }
  QPen curvePen(QColor(0, 0, 255), 2);
  curvePen.setCosmetic(true);
  p.setPen(curvePen);
  for (bool forward : {true, false}) {
    QPointF from = at(cx, cy);
    for (int i = 0; i < kThrottlePoints; ++i) {
      const int v = cv.integer(throttle_curve_cv(curve, forward, i));
      const QPointF to = forward ? at(cx + 10 * (i + 1) * dx, cy - v * dy)
                                 : at(cx - 10 * (i + 1) * dx, cy + v * dy);
      p.drawLine(from, to);
      from = to;
    }
  }
  QFont font = p.font();
  font.setPointSize(8);
  p.setFont(font);
  p.setPen(Qt::black);
  const double ascent = p.fontMetrics().ascent();
  p.drawText(at(cx - 70 * dx, cy + 5 * dy) + QPointF(0, ascent), qt(texts.text(148)));
  p.drawText(at(cx + 40 * dx, cy - 17 * dy) + QPointF(0, ascent), qt(texts.text(147)));
}

ThrottleCurveEditor::ThrottleCurveEditor(MainContext& context, std::function<void(int, int)> edit,
                                         QWidget* parent)
    : QWidget(parent), context_(context), edit_(std::move(edit)), tabs_(new QTabBar(this)) {
  tabs_->setObjectName("xts_gaskurve");
  tabs_->setExpanding(false);
  tabs_->addTab(QString());
  tabs_->addTab(QString());
  picture_ = new CurvePicture(context, *this, this);
  auto* fields = new QGridLayout();
  fields->setHorizontalSpacing(6);
  reverseHeading_ = new QLabel(this);
  forwardHeading_ = new QLabel(this);
  fields->addWidget(reverseHeading_, 0, 1);
  fields->addWidget(forwardHeading_, 0, 2);
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this);
  for (int n = 0; n < 20; ++n) {
    const int curve = n / kThrottlePoints, point = n % kThrottlePoints;
    auto* travel = new QLabel(QString("%1%").arg(10 * (point + 1)), this);
    travel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pointLabels_[static_cast<size_t>(n)] = travel;
    fields->addWidget(travel, point + 1, 0);
    // Made in the order they stand in the row, so Tab runs reverse, forward, next row.
    for (bool forward : {false, true}) {
      auto* field = new QLineEdit(this);
      field->setObjectName(QString(forward ? "txt_gas_v(%1)" : "txt_gas_r(%1)").arg(n));
      field->setValidator(digits);
      field->setMaximumWidth(fontMetrics().horizontalAdvance("0000") + 16);
      fields->addWidget(field, point + 1, forward ? 2 : 1);
      connect(field, &QLineEdit::textEdited, this,
              [this, curve, forward, point](const QString& text) {
                field_edited(curve, forward, point, text);
              });
      (forward ? forward_ : reverse_)[static_cast<size_t>(n)] = field;
    }
  }
  fields->setRowStretch(kThrottlePoints + 1, 1);
  auto* body = new QHBoxLayout();
  body->addLayout(fields);
  body->addWidget(picture_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(body, 1);
  connect(tabs_, &QTabBar::currentChanged, this, [this] { refresh(); });
  setObjectName("fra_gaskurve");
}

int ThrottleCurveEditor::curve() const {
  return tabs_->currentIndex() < 0 ? 0 : tabs_->currentIndex();
}

void ThrottleCurveEditor::apply_captions(const LanguageTable& texts) {
  tabs_->setTabText(0, qt(texts.text(101)) + " 1");
  tabs_->setTabText(1, qt(texts.text(101)) + " 2");
  reverseHeading_->setText(qt(texts.text(148)));
  forwardHeading_->setText(qt(texts.text(147)));
  // A field is read by its curve, its stick travel and its direction: "Throttle curve 1, 10%:
  // Forward".
  for (int n = 0; n < 20; ++n) {
    const QString point = QString("%1, %2%: ")
                              .arg(tabs_->tabText(n / kThrottlePoints))
                              .arg(10 * (n % kThrottlePoints + 1));
    name_control(*reverse_[static_cast<size_t>(n)],
                 point + spoken_caption(reverseHeading_->text()));
    name_control(*forward_[static_cast<size_t>(n)],
                 point + spoken_caption(forwardHeading_->text()));
  }
  update();
}

void ThrottleCurveEditor::field_edited(int curve, bool forward, int point, const QString& text) {
  if (context_.notifier.locked()) return refresh();
  const int value = throttle_field_value(std_text(text));
  const int setting = throttle_curve_cv(curve, forward, point);
  if (value != context_.project.cv.integer(setting)) edit_(setting, value);
  // The field always shows the number it stands for ("150" -> "100", "" -> "0").
  QLineEdit* field = (forward ? forward_ : reverse_)[static_cast<size_t>(curve * 10 + point)];
  if (field->text() != QString::number(value)) field->setText(QString::number(value));
  picture_->update();
}

void ThrottleCurveEditor::refresh() {
  const int shown = curve();
  for (int n = 0; n < 20; ++n) {
    const bool visible = n / kThrottlePoints == shown;
    pointLabels_[static_cast<size_t>(n)]->setVisible(visible);
    for (bool forward : {true, false}) {
      QLineEdit* field = (forward ? forward_ : reverse_)[static_cast<size_t>(n)];
      field->setVisible(visible);
      const QString text = QString::number(context_.project.cv.integer(
          throttle_curve_cv(n / kThrottlePoints, forward, n % kThrottlePoints)));
      if (field->text() != text && !field->hasFocus()) field->setText(text);
    }
  }
  picture_->update();
}

}  // namespace sonarik
