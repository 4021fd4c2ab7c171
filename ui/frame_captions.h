// Which caption of a configuration frame names which control, read from the frame's lines as
// the eye reads them: the caption before a field names it, a caption right after it at the end
// of its part of the line is its unit, and in a table-like frame (a line of column headings over
// lines of controls) each control is also named by the heading above its column.
#pragma once

#include <QString>
#include <vector>

#include "image/config_page_table.h"

class QLabel;
class QWidget;

namespace sonarik {

struct CaptionedControl {
  QWidget* control;
  QLabel* caption;
  QLabel* heading = nullptr;  // the column's heading in a table-like frame
  QLabel* section = nullptr;  // a caption alone on a line above, heading a group of lines
  QLabel* unit = nullptr;
  QLabel* lead = nullptr;  // the caption opening the line, when `caption` is a later one
  int ordinal = 0;         // 1.. when one caption names several controls of its line, else 0
};

// `widgets[i]` is the widget built for `frame.controls[i]`.
std::vector<CaptionedControl> frame_captions(const PageFrame& frame,
                                             const std::vector<QWidget*>& widgets);

// The name a screen reader gives the control, in the captions' current language.
QString captioned_name(const CaptionedControl& captioned);

// The names of one frame's controls, in order. Where two would read alike ("Repeat" on two
// lines), the caption that opens each one's line comes first ("Shutdown: Repeat").
std::vector<QString> captioned_names(const std::vector<CaptionedControl>& frame);

}  // namespace sonarik
