// The throttle curves: two curves (tabs `xts_gaskurve`), each with ten forward points
// `txt_gas_v` and ten reverse points `txt_gas_r`, and the picture `pic_gas` of the chosen curve.
// The fields take digits only; a value above 100 is rewritten as 100 while typing.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPainter;
class QTabBar;

namespace sonarik {

class CvSettings;
class LanguageTable;
struct MainContext;

// Draws curve `curve` (0 or 1) into `size`.
void draw_gas(QPainter& painter, QSize size, const CvSettings& cv, const LanguageTable& texts,
              int curve);

class ThrottleCurveEditor : public QWidget {
 public:
  ThrottleCurveEditor(MainContext& context, std::function<void(int cv, int value)> edit,
                      QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  // The fields and the picture show the project again.
  void refresh();
  int curve() const;

 private:
  void field_edited(int curve, bool forward, int point, const QString& text);

  MainContext& context_;
  std::function<void(int, int)> edit_;
  QTabBar* tabs_;
  QWidget* picture_;
  // txt_gas_v(0..19) and txt_gas_r(0..19): both curves, the other curve's fields hidden.
  std::array<QLineEdit*, 20> forward_{};
  std::array<QLineEdit*, 20> reverse_{};
  std::array<QWidget*, 20> pointLabels_{};
  QLabel* reverseHeading_;
  QLabel* forwardHeading_;
};

}  // namespace sonarik
