#include "ui/frame_captions.h"

#include <QAbstractButton>
#include <QLabel>
#include <map>

#include "ui/accessible_names.h"

namespace sonarik {
namespace {

// Kinds whose widget shows no caption of its own, and buttons, whose own text is not enough
// where a line's caption says what they belong to.
bool named_by_line(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::NumberField:
    case WidgetKind::List:
    case WidgetKind::Slider:
    case WidgetKind::FunctionPicker:
    case WidgetKind::OutputPicker:
    case WidgetKind::RemarkField:
    case WidgetKind::CheckBox:
    case WidgetKind::OptionButton:
      return true;
    default:
      return false;
  }
}

struct Placed {
  const PageControl* control;
  QWidget* widget;
  int column;
};

std::vector<std::vector<Placed>> lines_of(const PageFrame& frame,
                                          const std::vector<QWidget*>& widgets) {
  std::vector<std::vector<Placed>> lines;
  int column = 0;
  for (size_t i = 0; i < frame.controls.size(); ++i) {
    const PageControl& c = frame.controls[i];
    if (c.newRow || lines.empty()) {
      lines.emplace_back();
      column = 0;
    }
    if (c.column >= 0) column = c.column;
    lines.back().push_back({&c, widgets[i], column++});
  }
  return lines;
}

bool is_heading_line(const std::vector<Placed>& line) {
  if (line.size() < 3) return false;
  for (const Placed& p : line)
    if (p.control->kind != WidgetKind::Label) return false;
  return true;
}

}  // namespace

std::vector<CaptionedControl> frame_captions(const PageFrame& frame,
                                             const std::vector<QWidget*>& widgets) {
  std::vector<CaptionedControl> result;
  std::map<int, QLabel*> headings;
  QLabel* section = nullptr;
  for (const std::vector<Placed>& line : lines_of(frame, widgets)) {
    if (line.size() == 1 && line[0].control->kind == WidgetKind::Label) {
      section = static_cast<QLabel*>(line[0].widget);
      continue;
    }
    if (is_heading_line(line)) {
      headings.clear();
      for (const Placed& p : line) headings[p.column] = static_cast<QLabel*>(p.widget);
      continue;
    }
    // Short lines under a table (a closing setting, a reset button) are not rows of it.
    const bool tableRow = !headings.empty() && line.size() > 3;
    QLabel* caption = nullptr;
    QLabel* lead = nullptr;
    size_t firstOfCaption = result.size();
    for (size_t i = 0; i < line.size(); ++i) {
      const Placed& p = line[i];
      if (p.control->kind == WidgetKind::Label) {
        auto* label = static_cast<QLabel*>(p.widget);
        const bool afterControl =
            i > 0 && named_by_line(line[i - 1].control->kind) && result.size() > firstOfCaption;
        const bool endsPart = i + 1 == line.size() || !named_by_line(line[i + 1].control->kind);
        if (afterControl && endsPart && !tableRow) {
          result.back().unit = label;
        } else {
          caption = label;
          if (!lead) lead = label;
          firstOfCaption = result.size();
        }
        continue;
      }
      if (!caption || !named_by_line(p.control->kind)) continue;
      CaptionedControl captioned{p.widget, caption};
      captioned.section = section;
      if (lead != caption) captioned.lead = lead;
      if (tableRow) {
        const auto heading = headings.find(p.column);
        if (heading != headings.end()) captioned.heading = heading->second;
      }
      result.push_back(captioned);
    }
  }
  // Several fields that one caption names without headings are told apart by their order;
  // buttons carry their own text.
  std::map<QLabel*, std::vector<CaptionedControl*>> fields;
  for (CaptionedControl& c : result)
    if (!c.heading && !qobject_cast<QAbstractButton*>(c.control)) fields[c.caption].push_back(&c);
  for (auto& [caption, named] : fields)
    if (named.size() > 1)
      for (size_t k = 0; k < named.size(); ++k) named[k]->ordinal = static_cast<int>(k + 1);
  return result;
}

QString captioned_name(const CaptionedControl& c) {
  QString name = spoken_caption(c.caption->text());
  // A short heading names its group ("Multi-function 2: Function 1"); a long one is a remark.
  constexpr int kLongestSection = 40;
  if (c.section) {
    const QString section = spoken_caption(c.section->text());
    if (!section.isEmpty() && section.size() <= kLongestSection) name = section + ": " + name;
  }
  const auto* button = qobject_cast<const QAbstractButton*>(c.control);
  if (c.heading)
    name += ": " + spoken_caption(c.heading->text());
  else if (button && !spoken_caption(button->text()).isEmpty())
    name += ": " + spoken_caption(button->text());
  if (c.ordinal > 0) name += " " + QString::number(c.ordinal);
  if (c.unit && !spoken_caption(c.unit->text()).isEmpty())
    name += " (" + spoken_caption(c.unit->text()) + ")";
  return name;
}

std::vector<QString> captioned_names(const std::vector<CaptionedControl>& frame) {
  std::vector<QString> names;
  std::map<QString, int> uses;
  for (const CaptionedControl& c : frame) ++uses[names.emplace_back(captioned_name(c))];
  for (size_t i = 0; i < frame.size(); ++i)
    if (uses[names[i]] > 1 && frame[i].lead)
      names[i] = spoken_caption(frame[i].lead->text()) + ": " + names[i];
  return names;
}

}  // namespace sonarik
