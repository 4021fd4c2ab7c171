// The rotated column headings above the sound list (`pic_label_sound`): play modes (page 3),
// outputs, sequences, length and volume. An output's heading shows the output's remark as its
// tool tip.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/sound_columns.h"

namespace sonarik {

class SoundColumnHeadings : public QWidget {
 public:
  using RemarkLookup = std::function<QString(int output)>;

  explicit SoundColumnHeadings(QWidget* parent);

  struct Heading {
    int x = 0;      // left of the column
    int width = 0;  // of the column
    QString text;
    int output = 0;  // 1..16 for an output column
  };
  void set_headings(std::vector<Heading> headings);
  void set_remark_lookup(RemarkLookup lookup) { remarks_ = std::move(lookup); }
  // Called when the mouse enters the headings; the sound list clears its hint line then.
  void set_enter_action(std::function<void()> action) { entered_ = std::move(action); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QFont heading_font() const;

  std::vector<Heading> headings_;
  RemarkLookup remarks_;
  std::function<void()> entered_;
};

}  // namespace sonarik
