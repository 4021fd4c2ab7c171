// `pic_prop(k)` and `pic_servo(k)`: a pulse drawn as a light blue bar from the left edge (1.0 ms
// empty, 2.0 ms full) with its millisecond text centred over it.
#pragma once

#include <QString>
#include <QWidget>

namespace sonarik {

struct PulseBar;

class PulseBarWidget : public QWidget {
 public:
  explicit PulseBarWidget(QWidget* parent);

  void set_bar(const PulseBar& bar);
  const QString& text() const { return text_; }
  int percent() const { return percent_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  int percent_ = 0;
};

}  // namespace sonarik
