#include "ui/diagnosis_test_column.h"

#include <QGridLayout>
#include <QLabel>

#include "core/language_table.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

const QColor kPassed(0x00, 0x80, 0x00);
const QColor kFailed(0xFF, 0x00, 0x00);

// What the tester checks by eye; the column has no result for them.
constexpr const char* kByEye[] = {"3,3 V ok?", "5,6 V ok?", "LEDs grün/rot/blau?", "IR-LED ok?",
                                  "Sound ok?"};

constexpr int kOutputText = 51;
constexpr int kFirstOutputCheck = 9;
constexpr int kCurrentCheck = 16;

// A label text without the colon it has beside a value box.
QString plain(const LanguageTable& texts, int n) {
  QString text = qt(texts.text(n));
  if (text.endsWith(':')) text.chop(1);
  return text;
}

// The caption of check i: the channels by number, the outputs as "Output n", the rest by text.
QString check_caption(int i, const LanguageTable& texts) {
  if (i < 6) return QString("Prop. #%1").arg(i + 1);
  switch (i) {
    case 6:
      return plain(texts, 156);
    case 7:
      return plain(texts, 668);
    case 8:
      return plain(texts, 663);
    case kCurrentCheck:
      return plain(texts, 71);
    case 26:
      return plain(texts, 232);
    case 27:
      return plain(texts, 1222);
    default:
      break;
  }
  const int output = i < kCurrentCheck ? i - kFirstOutputCheck + 1 : i - kCurrentCheck + 7;
  return qt(texts.text(kOutputText)) + QString(" %1").arg(output);
}

void show_result(QLabel* label, bool passed) {
  label->setText(qt(std::string(TestProgram::label(passed))));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, passed ? kPassed : kFailed);
  label->setPalette(palette);
}

}  // namespace

DiagnosisTestColumn::DiagnosisTestColumn(QWidget* parent) : QGroupBox(parent) {
  setObjectName("fra_pruefprogramm");
  auto* grid = new QGridLayout(this);
  grid->setVerticalSpacing(1);
  for (int i = 0; i < kTestCheckCount; ++i) {
    captions_[i] = new QLabel(this);
    results_[i] = new QLabel(this);
    results_[i]->setObjectName(QString("lab_p(%1)").arg(i));
    grid->addWidget(captions_[i], i, 0);
    grid->addWidget(results_[i], i, 1);
  }
  int row = kTestCheckCount;
  for (const char* text : kByEye)
    grid->addWidget(new QLabel(QString::fromUtf8(text), this), row++, 0);
  overall_ = new QLabel(this);
  overall_->setObjectName("lab_gesamt");
  QFont font = overall_->font();
  font.setBold(true);
  overall_->setFont(font);
  grid->addWidget(overall_, row, 0, 1, 2, Qt::AlignCenter);
  clear();
}

void DiagnosisTestColumn::apply_captions(const LanguageTable& texts) {
  for (int i = 0; i < kTestCheckCount; ++i) captions_[i]->setText(check_caption(i, texts));
}

void DiagnosisTestColumn::clear() {
  for (QLabel* result : results_) show_result(result, false);
  show_result(overall_, false);
}

void DiagnosisTestColumn::show_results(const TestProgram& program) {
  for (int i = 0; i < kTestCheckCount; ++i) show_result(results_[i], program.passed(i));
  show_result(overall_, program.all_passed());
}

}  // namespace sonarik
