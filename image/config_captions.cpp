// The captions of the configuration page's check boxes and options: the page table states each
// caption once, so the window and everything below it read the same words.
#include <string>
#include <unordered_map>

#include "image/config_edit.h"
#include "image/config_page_table.h"

namespace sonarik {
namespace {

// The page's boxes and options by object name.
const std::unordered_map<std::string, const PageControl*>& captioned_controls() {
  static const auto controls = [] {
    std::unordered_map<std::string, const PageControl*> byName;
    for (const PageFrame& frame : config_page_frames())
      for (const PageControl& control : frame.controls)
        if (control.kind == WidgetKind::CheckBox || control.kind == WidgetKind::OptionButton)
          byName.emplace(object_name(control), &control);
    return byName;
  }();
  return controls;
}

}  // namespace

std::string control_caption(const LanguageTable& texts, const ControlId& id) {
  const auto& controls = captioned_controls();
  const auto found = controls.find(id.text());
  return found == controls.end() ? std::string() : caption_text(texts, *found->second);
}

}  // namespace sonarik
