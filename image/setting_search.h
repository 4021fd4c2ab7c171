// Finding a setting of the configuration page as owners look for it: by its CV number ("213",
// "CV 5.4", "cv5 bit 4") or by words of its caption in the current language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "image/config_edit.h"

namespace sonarik {

class LanguageTable;

struct SettingMatch {
  ControlId control;
  std::string setting;  // "CV213", "CV5.4"
  std::string caption;  // the control's caption, or the label or frame it sits under
  std::string path;     // "tab > sub tab > frame", for the list of matches
  int tab = -1;         // index into config_page_tabs()
  int subTab = -1;      // index into the tab's sub tabs
  int frame = 0;        // fra_config(frame)
};

// Every control of the page that matches, in page order. A query of numbers names a CV and
// optionally its bit; any other query matches captions holding all its words, whatever the
// letter case.
std::vector<SettingMatch> find_settings(const LanguageTable& texts, std::string_view query);

// The caption find_settings gives the control, without a label's closing colon, for a text that
// goes on after it; empty for a control without a setting of its own or one the page does not
// show.
std::string setting_caption(const LanguageTable& texts, const ControlId& control);

}  // namespace sonarik
