// `fra_pruefprogramm`: the pass/fail column of the module test, shown in test mode only.
#pragma once

#include <QGroupBox>
#include <array>

#include "link/test_program.h"

class QLabel;

namespace sonarik {

class LanguageTable;

class DiagnosisTestColumn : public QGroupBox {
 public:
  explicit DiagnosisTestColumn(QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  // Every result label "NIO" again, as a new activation starts.
  void clear();
  // The latched results and the overall result.
  void show_results(const TestProgram& program);

 private:
  std::array<QLabel*, kTestCheckCount> captions_{};
  std::array<QLabel*, kTestCheckCount> results_{};
  QLabel* overall_ = nullptr;
};

}  // namespace sonarik
