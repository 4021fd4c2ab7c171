// The threshold picture `pic_prop` of the channel page: the four thresholds T1..T4 that divide
// the stick travel of the shown proportional channel into ranges A, B, N, C and D. Each handle
// is dragged with the mouse, or chosen with Tab and moved with the arrow keys; the pointed-at or
// focused threshold's value is written at the top of the picture.
#pragma once

#include <QWidget>
#include <functional>

#include "ui/handle_accessibility.h"

class QPainter;

namespace sonarik {

class CvSettings;
struct MainContext;

// Draws the picture of `channel` into `size`; `shownHandle` (0..3, or -1) gets its value
// written at the top and a focus frame when `focused`.
void draw_prop(QPainter& painter, QSize size, const CvSettings& cv, int channel, int shownHandle,
               bool focused);
// The threshold (0..3) whose handle lies at `point`, or -1.
int threshold_handle_at(QSize size, const CvSettings& cv, int channel, QPointF point);

class ThresholdDiagram : public QWidget, public HandleView {
 public:
  // `edit` writes one setting through the edit path (`dragging`: more of the same drag follows);
  // `channel` says which channel is shown.
  ThresholdDiagram(MainContext& context, std::function<void(int cv, int value, bool dragging)> edit,
                   std::function<int()> channel, QWidget* parent);

  int handle_count() const override;
  QString handle_name(int handle) const override;
  QString handle_value(int handle) const override;
  QRect handle_rect(int handle) const override;
  int focused_handle() const override { return focused_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void move_to(int which, int b, bool dragging);

  MainContext& context_;
  std::function<void(int, int, bool)> edit_;
  std::function<int()> channel_;
  int hover_ = -1;
  int drag_ = -1;
  int focused_ = -1;
};

}  // namespace sonarik
