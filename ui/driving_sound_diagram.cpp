#include "ui/driving_sound_diagram.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/cv_catalogue.h"
#include "core/cv_settings.h"
#include "core/language_table.h"
#include "image/diagram_rules.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace sonarik {
namespace {

constexpr int kHandleHalf = 50;  // twips either side of a handle's centre

struct Geometry {
  double sx;  // twips per stick unit (whole number)
  double sy;  // twips per percent
  explicit Geometry(QSize size) {
    sx = std::round((size.width() * kTwipsPerPixel - 700) / 255.0);
    sy = (size.height() * kTwipsPerPixel - 650) / 300.0;
  }
  QPointF at(double x, double y) const {
    return {(x * sx + 500) / kTwipsPerPixel, ((300 - y) * sy + 150) / kTwipsPerPixel};
  }
  int stick_at(QPointF p) const {
    return static_cast<int>(std::lround((p.x() * kTwipsPerPixel - 500) / sx));
  }
  int percent_at(QPointF p) const {
    return static_cast<int>(std::lround(300 - (p.y() * kTwipsPerPixel - 150) / sy));
  }
};

// The handle colours name the value each handle moves; nothing else is drawn in them.
QColor boundary_colour(int cv) {
  if (is_forward_boundary(cv)) return {247, 8 * (cv - kFirstForwardBoundaryCv), 8};
  return {239, 8 * (cv - kFirstReverseBoundaryCv), 8};
}
QColor speed_colour(int cv) {
  const bool forward = cv < kFirstReverseSpeedCv;
  const int offset = cv - (forward ? kFirstForwardSpeedCv : kFirstReverseSpeedCv);
  return {offset % 2 == 0 ? 8 : 16, 8 * (offset / 2), forward ? 255 : 247};
}

// Where a handle sits: a boundary at the lower end of its line, a speed point at its stage end.
QPointF handle_point(const Geometry& g, const CvSettings& cv, int handleCv) {
  if (is_forward_boundary(handleCv) || is_reverse_boundary(handleCv))
    return g.at(cv.integer(handleCv), 40);
  const bool forward = handleCv < kFirstReverseSpeedCv;
  const int offset = handleCv - (forward ? kFirstForwardSpeedCv : kFirstReverseSpeedCv);
  const StageSpan span =
      forward ? forward_stage(cv, offset / 2 + 1) : reverse_stage(cv, offset / 2 + 1);
  return g.at(offset % 2 == 0 ? span.from : span.to, cv.integer(handleCv));
}

QRectF handle_rect(QPointF centre) {
  const double half = kHandleHalf / kTwipsPerPixel;
  return {centre.x() - half, centre.y() - half, 2 * half, 2 * half};
}

void line(QPainter& p, const Geometry& g, QColor colour, double x1, double y1, double x2, double y2,
          double width = 1) {
  QPen pen(colour, width);
  pen.setCosmetic(true);
  p.setPen(pen);
  p.drawLine(g.at(x1, y1), g.at(x2, y2));
}

// Text placed with its top-left corner at the diagram point, 4 twips further left if asked.
void text_at(QPainter& p, const Geometry& g, QColor colour, double x, double y, const QString& text,
             double leftTwips = 0) {
  p.setPen(colour);
  const QPointF topLeft = g.at(x, y) - QPointF(leftTwips / kTwipsPerPixel, 0);
  p.drawText(topLeft + QPointF(0, p.fontMetrics().ascent()), text);
}

int stage_label_x(double middle) {
  return static_cast<int>(std::lround(middle - 6));
}

}  // namespace

void draw_fg(QPainter& p, QSize size, const CvSettings& cv, const LanguageTable& texts,
             const DrivingSoundMarks& marks) {
  const Geometry g(size);
  p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont font = p.font();
  font.setPointSize(8);
  p.setFont(font);
  const QColor black(0, 0, 0);

  line(p, g, black, -3, 100, 258, 100);
  for (int y : {60, 200, 300}) line(p, g, black, -3, y, 3, y);
  // The scale texts end just left of their marks: the stick scale grows with the width, so
  // a fixed stick position for them would put them outside a wide picture.
  const std::pair<int, const char*> scale[] = {
      {70, "60%"}, {110, "100%"}, {210, "200%"}, {310, "300%"}};
  for (auto [y, text] : scale) {
    const QPointF mark = g.at(-3, y);
    const double x = std::max(0.0, mark.x() - 2 - p.fontMetrics().horizontalAdvance(text));
    p.setPen(black);
    p.drawText(QPointF(x, mark.y() + p.fontMetrics().ascent()), text);
  }

  const int neutral = cv.integer(kNeutralCv);
  const QColor green(0, 255, 0);
  line(p, g, green, neutral, 310, neutral, 40);
  text_at(p, g, green, neutral - 1, 33, "0", 4);

  const int forward = forward_stage_count(cv), reverse = reverse_stage_count(cv);
  for (int j = 0; j < forward - 1; ++j) {
    const int x = cv.integer(kFirstForwardBoundaryCv + j);
    line(p, g, QColor(247, 8 * j, 0), x, 310, x, 40);
  }
  for (int k = 1; k <= forward; ++k) {
    const StageSpan s = forward_stage(cv, k);
    text_at(p, g, black, stage_label_x(s.from + (s.to - s.from) / 2.0), 315,
            QString("FG%1").arg(k));
  }
  line(p, g, QColor(255, 0, 0), 255, 310, 255, 40);

  for (int j = 0; j < reverse - 1; ++j) {
    const int x = cv.integer(kFirstReverseBoundaryCv + j);
    line(p, g, QColor(239, 8 * j, 0), x, 310, x, 40);
  }
  for (int k = 1; k <= reverse; ++k) {
    const StageSpan s = reverse_stage(cv, k);
    const int x = stage_label_x(s.from - (s.from - s.to) / 2.0);
    if (reverse > 1 || x > 0) text_at(p, g, black, x, 315, QString("FG%1").arg(k));
  }
  line(p, g, QColor(255, 0, 0), 0, 310, 0, 40);

  // Speed lines, reverse first so forward handles lie on top where they meet at neutral.
  auto speed_line = [&](bool isForward, int k) {
    const StageSpan s = isForward ? forward_stage(cv, k) : reverse_stage(cv, k);
    const int first = (isForward ? kFirstForwardSpeedCv : kFirstReverseSpeedCv) + 2 * (k - 1);
    line(p, g, QColor(0, 8 * (k - 1), isForward ? 255 : 247), s.from, cv.integer(first), s.to,
         cv.integer(first + 1), 2);
  };
  for (int k = 1; k <= reverse; ++k) speed_line(false, k);
  for (int k = 1; k <= forward; ++k) speed_line(true, k);

  if (marks.livePosition >= 0)
    line(p, g, QColor(255, 255, 0), marks.livePosition, 310, marks.livePosition, 40, 2);

  // Handles last, so no line covers the square that names its value.
  for (int handle : driving_sound_handles(cv)) {
    const QColor colour = is_speed_point(handle) ? speed_colour(handle) : boundary_colour(handle);
    const QRectF r = handle_rect(handle_point(g, cv, handle));
    p.fillRect(r, colour);
    if (handle == marks.focusedHandle) {
      QPen focus(Qt::black, 1, Qt::DotLine);
      focus.setCosmetic(true);
      p.setPen(focus);
      p.drawRect(r.adjusted(-2, -2, 2, 2));
    }
  }

  line(p, g, black, 127, 90, 127, 110);
  text_at(p, g, black, 40, 10, qt(texts.text(148)));
  text_at(p, g, black, 185, 10, qt(texts.text(147)));
  line(p, g, black, 0, -18, 110, -18);
  line(p, g, black, 0, -18, 5, -8);
  line(p, g, black, 0, -18, 5, -28);
  line(p, g, black, 143, -18, 255, -18);
  line(p, g, black, 250, -8, 255, -18);
  line(p, g, black, 250, -28, 255, -18);
}

QPointF driving_sound_handle_centre(QSize size, const CvSettings& cv, int handleCv) {
  return handle_point(Geometry(size), cv, handleCv);
}

int driving_sound_handle_at(QSize size, const CvSettings& cv, QPointF point) {
  const Geometry g(size);
  const std::vector<int> handles = driving_sound_handles(cv);
  // The last drawn handle is the one on top.
  for (auto it = handles.rbegin(); it != handles.rend(); ++it)
    if (handle_rect(handle_point(g, cv, *it)).contains(point)) return *it;
  return 0;
}

QString driving_sound_handle_text(const CvSettings& cv, const LanguageTable& texts, int handleCv) {
  if (handleCv == 0) return {};
  if (!is_speed_point(handleCv)) {
    const bool forward = is_forward_boundary(handleCv);
    const int j = handleCv - (forward ? kFirstForwardBoundaryCv : kFirstReverseBoundaryCv);
    return qt(texts.text(152)) + QString(" FG%1 <-> FG%2 ").arg(j + 1).arg(j + 2) +
           qt(texts.text(forward ? 147 : 148)) + ": " +
           QString::number(travel_percent(cv.integer(handleCv))) + "%";
  }
  const bool forward = handleCv < kFirstReverseSpeedCv;
  const int offset = handleCv - (forward ? kFirstForwardSpeedCv : kFirstReverseSpeedCv);
  return QString("FG %1 ").arg(offset / 2 + 1) + qt(texts.text(forward ? 147 : 148)) + " - " +
         qt(texts.text(offset % 2 == 0 ? 153 : 154)) + " " + QString::number(cv.integer(handleCv)) +
         "%";
}

DrivingSoundDiagram::DrivingSoundDiagram(MainContext& context,
                                         std::function<void(int, int, bool)> edit, QWidget* parent)
    : QWidget(parent), context_(context), edit_(std::move(edit)), label_(new QLabel(parent)) {
  setObjectName("pic_fg");
  label_->setObjectName("lab_fg");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(560, 260);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  install_handle_accessibility();
}

int DrivingSoundDiagram::handle_count() const {
  return static_cast<int>(driving_sound_handles(context_.project.cv).size());
}

namespace {

int handle_cv(const CvSettings& cv, int handle) {
  const std::vector<int> handles = driving_sound_handles(cv);
  return handle >= 0 && handle < static_cast<int>(handles.size())
             ? handles[static_cast<size_t>(handle)]
             : 0;
}

}  // namespace

// A handle is a setting, named as its catalogue row names it; the label under the picture says
// what it holds, which is its value.
QString DrivingSoundDiagram::handle_name(int handle) const {
  const int cv = handle_cv(context_.project.cv, handle);
  const CvEntry* entry = find_cv(cv);
  if (entry && entry->caption >= 0) return qt(context_.session.texts.text(entry->caption));
  return handle_value(handle);
}

QString DrivingSoundDiagram::handle_value(int handle) const {
  return driving_sound_handle_text(context_.project.cv, context_.session.texts,
                                   handle_cv(context_.project.cv, handle));
}

QRect DrivingSoundDiagram::handle_rect(int handle) const {
  const QPointF centre = driving_sound_handle_centre(size(), context_.project.cv,
                                                     handle_cv(context_.project.cv, handle));
  return sonarik::handle_rect(centre).toAlignedRect();
}

int DrivingSoundDiagram::focused_handle() const {
  const std::vector<int> handles = driving_sound_handles(context_.project.cv);
  const auto it = std::find(handles.begin(), handles.end(), marks_.focusedHandle);
  return it == handles.end() ? -1 : static_cast<int>(it - handles.begin());
}

void DrivingSoundDiagram::set_live_position(int position) {
  marks_.livePosition = position;
  update();
}

void DrivingSoundDiagram::refresh() {
  show_label(dragId_ ? dragId_ : hoverId_ ? hoverId_ : marks_.focusedHandle);
  update();
}

void DrivingSoundDiagram::paintEvent(QPaintEvent*) {
  QPainter p(this);
  draw_fg(p, size(), context_.project.cv, context_.session.texts, marks_);
}

void DrivingSoundDiagram::show_label(int handleCv) {
  label_->setText(driving_sound_handle_text(context_.project.cv, context_.session.texts, handleCv));
}

void DrivingSoundDiagram::mouseMoveEvent(QMouseEvent* event) {
  const CvSettings& cv = context_.project.cv;
  if (dragId_ == 0) {
    hoverId_ = driving_sound_handle_at(size(), cv, event->position());
    show_label(hoverId_);
    return;
  }
  const Geometry g(size());
  const std::optional<int> value = drag_driving_sound(cv, dragId_, g.stick_at(event->position()),
                                                      g.percent_at(event->position()));
  if (value && *value != cv.integer(dragId_)) edit_(dragId_, *value, true);
  show_label(dragId_);
  update();
}

void DrivingSoundDiagram::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || dragId_ != 0 || hoverId_ == 0) return;
  if (context_.notifier.locked()) return;
  dragId_ = hoverId_;
  marks_.focusedHandle = dragId_;
  setCursor(Qt::CrossCursor);
}

void DrivingSoundDiagram::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || dragId_ == 0) return;
  const int dragged = dragId_;
  dragId_ = 0;
  // The position the drag ended on closes its step in the undo history.
  edit_(dragged, context_.project.cv.integer(dragged), false);
  unsetCursor();
  label_->clear();
  update();
}

void DrivingSoundDiagram::leaveEvent(QEvent*) {
  if (dragId_ != 0) return;
  hoverId_ = 0;
  show_label(hasFocus() ? marks_.focusedHandle : 0);
}

void DrivingSoundDiagram::keyPressEvent(QKeyEvent* event) {
  // A smaller stage count may have taken the focused boundary away: the keys then start
  // again at the first handle instead of moving a setting nobody sees.
  const std::vector<int> handles = driving_sound_handles(context_.project.cv);
  if (std::find(handles.begin(), handles.end(), marks_.focusedHandle) == handles.end())
    marks_.focusedHandle = handles.empty() ? 0 : handles.front();
  const int handle = marks_.focusedHandle;
  int steps = 0;
  const bool speed = is_speed_point(handle);
  switch (event->key()) {
    case Qt::Key_Left:
      steps = speed ? 0 : -1;
      break;
    case Qt::Key_Right:
      steps = speed ? 0 : 1;
      break;
    case Qt::Key_Down:
      steps = speed ? -1 : 0;
      break;
    case Qt::Key_Up:
      steps = speed ? 1 : 0;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  if (handle == 0 || steps == 0 || context_.notifier.locked()) return;
  if (std::optional<int> value = step_driving_sound(context_.project.cv, handle, steps))
    edit_(handle, *value, false);
  show_label(handle);
  update();
}

void DrivingSoundDiagram::focusInEvent(QFocusEvent* event) {
  const std::vector<int> handles = driving_sound_handles(context_.project.cv);
  if (marks_.focusedHandle == 0 && !handles.empty())
    marks_.focusedHandle =
        event->reason() == Qt::BacktabFocusReason ? handles.back() : handles.front();
  show_label(marks_.focusedHandle);
  announce_handle_focus(*this, focused_handle());
  update();
}

void DrivingSoundDiagram::focusOutEvent(QFocusEvent*) {
  marks_.focusedHandle = 0;
  if (dragId_ == 0 && hoverId_ == 0) label_->clear();
  update();
}

bool DrivingSoundDiagram::focusNextPrevChild(bool next) {
  // Tab walks the handles first and only then leaves the picture.
  const std::vector<int> handles = driving_sound_handles(context_.project.cv);
  auto it = std::find(handles.begin(), handles.end(), marks_.focusedHandle);
  if (it != handles.end()) {
    if (next && it + 1 != handles.end()) {
      marks_.focusedHandle = *(it + 1);
      refresh();
      announce_handle_focus(*this, focused_handle());
      return true;
    }
    if (!next && it != handles.begin()) {
      marks_.focusedHandle = *(it - 1);
      refresh();
      announce_handle_focus(*this, focused_handle());
      return true;
    }
  }
  return QWidget::focusNextPrevChild(next);
}

}  // namespace sonarik
