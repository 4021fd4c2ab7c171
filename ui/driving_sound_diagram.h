// The driving-sound picture `pic_fg`: stage boundaries and the speed (pitch) line of every
// stage, forward to the right of the neutral line and reverse to its left. Handles are dragged
// with the mouse or, once the picture has the focus, chosen with Tab and moved with the arrow
// keys; the label `lab_fg` under it says what the pointed-at or focused handle holds.
#pragma once

#include <QWidget>
#include <functional>

#include "ui/handle_accessibility.h"

class QLabel;
class QPainter;

namespace sonarik {

class CvSettings;
class LanguageTable;
struct MainContext;

// Everything the picture shows besides the project: the live throttle position (-1: none) and
// the handle that has the keyboard focus (0: none).
struct DrivingSoundMarks {
  int livePosition = -1;
  int focusedHandle = 0;
};

// Draws the whole picture into `size` (device-independent pixels).
void draw_fg(QPainter& painter, QSize size, const CvSettings& cv, const LanguageTable& texts,
             const DrivingSoundMarks& marks);

// Where handle `handleCv` lies in a picture of `size`.
QPointF driving_sound_handle_centre(QSize size, const CvSettings& cv, int handleCv);
// The handle (its CV) at `point`, or 0.
int driving_sound_handle_at(QSize size, const CvSettings& cv, QPointF point);

// The text of `lab_fg` for handle `handleCv`; empty for 0.
QString driving_sound_handle_text(const CvSettings& cv, const LanguageTable& texts, int handleCv);

class DrivingSoundDiagram : public QWidget, public HandleView {
 public:
  // `edit` writes one setting through the edit path (`dragging`: more of the same drag follows).
  DrivingSoundDiagram(MainContext& context,
                      std::function<void(int cv, int value, bool dragging)> edit, QWidget* parent);

  // The module's table position while the diagnosis window runs; -1 removes the line.
  void set_live_position(int position);
  int live_position() const { return marks_.livePosition; }
  QLabel* label() const { return label_; }
  // Shows the project again (after an edit, a load, a reset or a language change).
  void refresh();

  int handle_count() const override;
  QString handle_name(int handle) const override;
  QString handle_value(int handle) const override;
  QRect handle_rect(int handle) const override;
  int focused_handle() const override;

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
  void show_label(int handleCv);

  MainContext& context_;
  std::function<void(int, int, bool)> edit_;
  QLabel* label_;
  DrivingSoundMarks marks_;
  int hoverId_ = 0;
  int dragId_ = 0;
};

}  // namespace sonarik
