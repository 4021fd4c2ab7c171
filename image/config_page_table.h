// The configuration page as data: its 13 tabs, their sub tab strips, the frames `fra_config(n)`
// laid out top-down in columns, and every control of a frame in order, by the object name
// through which the edit path knows the setting it shows. One generic builder in ui/ turns this
// into widgets; the tests check it against the edit path's control table without any GUI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sonarik {

enum class WidgetKind {
  NumberField,  // txt_cv(n)
  CheckBox,
  OptionButton,
  List,
  Slider,           // a servo position (microseconds) or speed step
  SliderLabel,      // the position of slider `index` in milliseconds
  FunctionPicker,   // uctr_funktion(index)
  OutputPicker,     // uctr_ausgang(index)
  Label,            // caption only
  ResetButton,      // cmd_reset(index)
  LightSwitchGrid,  // tab_ls
  SwitchPicture,    // pic_nautic(i) / pic_nautic2(i): a multiswitch position's switch, up or down
  Line,             // Line1(n): a separator beside the control pad pickers
  RemarkField,      // txt_a_name(n): an output's remark
};

// How a caption's text is adapted where one text serves two controls.
// NoBlank joins the second text without a blank.
enum class CaptionTweak { None, DropOne, OneToTwo, NoBlank };

struct PageControl {
  WidgetKind kind = WidgetKind::Label;
  std::string_view name;     // object name without the index: "txt_cv", "chk_cv005", "Label1"
  int index = -1;            // control array index; -1 for a single control
  int caption = -1;          // language text; -1 for none
  int caption2 = -1;         // a second text joined with a blank
  std::string_view suffix;   // fixed text appended to the caption
  std::string_view suffix2;  // fixed text appended after the second text
  CaptionTweak tweak = CaptionTweak::None;
  bool newRow = true;  // starts a new line of its frame
  int column = -1;     // grid column of its line; -1: after the control before it
  int channel = 0;     // 2..16: shown only while that proportional channel is chosen
  // The setting a list or slider shows as a whole, or whose bit `bit` an option sets
  // (`bitOn`) or clears; 0: the control's setting follows from its name or it has none.
  int cv = 0;
  int bit = -1;
  bool bitOn = false;
};

// The object name the window gives the control: "txt_cv(213)", "chk_cv005(4)", "tab_ls".
std::string object_name(const PageControl& control);

class LanguageTable;
// The caption in the current language: text, suffix, then the second text and its suffix.
std::string caption_text(const LanguageTable& texts, const PageControl& control);

struct PageFrame {
  int number = 0;  // fra_config(number)
  int caption = -1;
  std::string_view suffix;
  std::vector<PageControl> controls;
  int caption2 = -1;  // a second text joined with a blank
};

struct PageSubTab {
  int caption = -1;
  std::string_view suffix;
  std::vector<std::vector<int>> columns;  // frame numbers, top-down, column by column
  int caption2 = -1;
};

struct PageTab {
  int caption = -1;  // -1: `fixedCaption`
  std::string_view fixedCaption;
  std::string_view strip;  // object name of the sub tab strip; empty when the tab has none
  std::vector<PageSubTab> subTabs;
};

const std::vector<PageTab>& config_page_tabs();
const std::vector<PageFrame>& config_page_frames();
const PageFrame* find_page_frame(int number);

}  // namespace sonarik
