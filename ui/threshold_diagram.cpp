#include "ui/threshold_diagram.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/cv_blocks.h"
#include "core/cv_settings.h"
#include "image/diagram_rules.h"
#include "ui/main_context.h"
#include "ui/twips.h"

namespace sonarik {
namespace {

constexpr int kThresholds = 4;

struct Geometry {
  double width, height, right, sy;
  explicit Geometry(QSize size)
      : width(size.width() * kTwipsPerPixel),
        height(size.height() * kTwipsPerPixel),
        right(width - 400),
        sy((height - 600) / 200.0) {}
  // T1 and T2 are measured upwards from neutral, T3 and T4 downwards.
  double y_of(int which, int value) const {
    return which < 2 ? 300 + sy * (100 - value) : 300 + sy * (100 + value);
  }
  int value_at(int which, double yTwips) const {
    const double b = which < 2 ? 100 - (yTwips - 300) / sy : (yTwips - 300) / sy - 100;
    return static_cast<int>(std::lround(b));
  }
};

QRectF px(double x1, double y1, double x2, double y2) {
  return QRectF(QPointF(x1, y1) / kTwipsPerPixel, QPointF(x2, y2) / kTwipsPerPixel);
}

QColor handle_colour(int which) {
  static const QColor colours[] = {{8, 0, 255}, {16, 0, 255}, {24, 0, 255}, {24, 8, 255}};
  return colours[which];
}

// As the picture writes a threshold: the lower two count downwards from neutral.
QString value_text(int which, int value) {
  return (which >= 2 ? "-" : "") + QString::number(value);
}

QRectF handle_rect(const Geometry& g, int which, int value) {
  const double y = g.y_of(which, value);
  return px(g.right + 100, y - 50, g.right + 190, y + 50);
}

}  // namespace

void draw_prop(QPainter& p, QSize size, const CvSettings& cv, int channel, int shownHandle,
               bool focused) {
  const Geometry g(size);
  const int first = channel_threshold_cv(channel);
  int t[kThresholds];
  for (int i = 0; i < kThresholds; ++i) t[i] = cv.integer(first + i);
  p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  QFont font = p.font();
  font.setPointSize(8);
  p.setFont(font);

  const double left = 300, top = 300, bottom = g.height - 300;
  const double edges[] = {top,   g.y_of(0, t[0]), g.y_of(1, t[1]), g.y_of(2, t[2]), g.y_of(3, t[3]),
                          bottom};
  const QColor bands[] = {
      {255, 150, 150}, {255, 255, 150}, {150, 255, 150}, {255, 255, 150}, {255, 150, 150}};
  for (int b = 0; b < 5; ++b)
    p.fillRect(px(left + 15, edges[b] + 15, g.right - 15, edges[b + 1] - 15), bands[b]);
  QPen frame(Qt::black);
  frame.setCosmetic(true);
  p.setPen(frame);
  p.drawRect(px(left, top, g.right, bottom));

  const char* letters[] = {"A", "B", "N", "C", "D"};
  for (int b = 0; b < 5; ++b) {
    const double middle = b == 2 ? (top + bottom) / 2 : (edges[b] + edges[b + 1]) / 2;
    p.setPen(Qt::black);
    p.drawText(
        QPointF(100, middle - 100) / kTwipsPerPixel + QPointF(0, p.fontMetrics().ascent() / 2.0),
        letters[b]);
  }

  for (int i = 0; i < kThresholds; ++i) {
    const double y = g.y_of(i, t[i]);
    p.fillRect(px(left - 50, y - 15, g.right + 100, y + 15), QColor(0, 0, 255));
    const QRectF handle = handle_rect(g, i, t[i]);
    p.fillRect(handle, handle_colour(i));
    if (focused && i == shownHandle) {
      QPen focus(Qt::black, 1, Qt::DotLine);
      focus.setCosmetic(true);
      p.setPen(focus);
      p.drawRect(handle.adjusted(-2, -2, 2, 2));
    }
  }
  if (shownHandle >= 0) {
    p.setPen(Qt::black);
    const QString value = value_text(shownHandle, t[shownHandle]);
    p.drawText(
        QPointF(g.width / 2 - 120, 10) / kTwipsPerPixel + QPointF(0, p.fontMetrics().ascent()),
        value);
  }
}

int threshold_handle_at(QSize size, const CvSettings& cv, int channel, QPointF point) {
  const Geometry g(size);
  const int first = channel_threshold_cv(channel);
  for (int i = kThresholds - 1; i >= 0; --i)
    if (handle_rect(g, i, cv.integer(first + i)).contains(point)) return i;
  return -1;
}

ThresholdDiagram::ThresholdDiagram(MainContext& context, std::function<void(int, int, bool)> edit,
                                   std::function<int()> channel, QWidget* parent)
    : QWidget(parent), context_(context), edit_(std::move(edit)), channel_(std::move(channel)) {
  setObjectName("pic_prop");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(150, 200);
  install_handle_accessibility();
}

int ThresholdDiagram::handle_count() const {
  return kThresholds;
}

// Each handle is the border between two of the ranges the picture names by letter.
QString ThresholdDiagram::handle_name(int handle) const {
  static const char* const borders[] = {"A/B", "B/N", "N/C", "C/D"};
  return borders[handle];
}

QString ThresholdDiagram::handle_value(int handle) const {
  return value_text(handle, context_.project.cv.integer(channel_threshold_cv(channel_()) + handle));
}

QRect ThresholdDiagram::handle_rect(int handle) const {
  const int value = context_.project.cv.integer(channel_threshold_cv(channel_()) + handle);
  return sonarik::handle_rect(Geometry(size()), handle, value).toAlignedRect();
}

void ThresholdDiagram::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int shown = drag_ >= 0 ? drag_ : hover_ >= 0 ? hover_ : focused_;
  draw_prop(p, size(), context_.project.cv, channel_(), shown, focused_ >= 0);
}

void ThresholdDiagram::move_to(int which, int b, bool dragging) {
  const int channel = channel_();
  const CvSettings& cv = context_.project.cv;
  const int setting = channel_threshold_cv(channel) + which;
  if (std::optional<int> value = drag_threshold(cv, channel, which, b);
      value && *value != cv.integer(setting))
    edit_(setting, *value, dragging);
  update();
}

void ThresholdDiagram::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ < 0) {
    const int now = threshold_handle_at(size(), context_.project.cv, channel_(), event->position());
    if (now != hover_) {
      hover_ = now;
      update();
    }
    return;
  }
  move_to(drag_, Geometry(size()).value_at(drag_, event->position().y() * kTwipsPerPixel), true);
}

void ThresholdDiagram::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || drag_ >= 0 || hover_ < 0) return;
  if (context_.notifier.locked()) return;
  drag_ = focused_ = hover_;
  setCursor(Qt::CrossCursor);
}

void ThresholdDiagram::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || drag_ < 0) return;
  const int dragged = channel_threshold_cv(channel_()) + drag_;
  drag_ = -1;
  // The position the drag ended on closes its step in the undo history.
  edit_(dragged, context_.project.cv.integer(dragged), false);
  unsetCursor();
  update();
}

void ThresholdDiagram::leaveEvent(QEvent*) {
  if (drag_ >= 0) return;
  hover_ = -1;
  update();
}

void ThresholdDiagram::keyPressEvent(QKeyEvent* event) {
  int up = 0;
  if (event->key() == Qt::Key_Up)
    up = 1;
  else if (event->key() == Qt::Key_Down)
    up = -1;
  else
    return QWidget::keyPressEvent(event);
  if (focused_ < 0 || context_.notifier.locked()) return;
  // T3 and T4 count downwards from neutral: the up key makes them smaller.
  const int now = context_.project.cv.integer(channel_threshold_cv(channel_()) + focused_);
  move_to(focused_, now + (focused_ < 2 ? up : -up), false);
}

void ThresholdDiagram::focusInEvent(QFocusEvent* event) {
  if (focused_ < 0) focused_ = event->reason() == Qt::BacktabFocusReason ? kThresholds - 1 : 0;
  announce_handle_focus(*this, focused_);
  update();
}

void ThresholdDiagram::focusOutEvent(QFocusEvent*) {
  focused_ = -1;
  update();
}

bool ThresholdDiagram::focusNextPrevChild(bool next) {
  if (focused_ >= 0) {
    const int to = focused_ + (next ? 1 : -1);
    if (to >= 0 && to < kThresholds) {
      focused_ = to;
      announce_handle_focus(*this, focused_);
      update();
      return true;
    }
  }
  return QWidget::focusNextPrevChild(next);
}

}  // namespace sonarik
