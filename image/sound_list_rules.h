// What the sound list shows around its rows: the hint line for the control under the mouse,
// the row colours, the column headings and the memory bar.
#pragma once

#include <optional>
#include <string>

namespace sonarik {

class LanguageTable;
struct Project;

// The controls of one sound row that have a hint.
enum class SoundRowControl {
  RoleLabel,
  FileBox,
  Open,
  Delete,
  Play,
  Mode,
  Volume,
  Output,
  Sequence
};

// The hint line for `control` of the row showing `slot` on page `page`; `number` is the mode
// option (1..4), output (1..16) or sequence box (1..4).
std::string sound_hint(const Project& project, const LanguageTable& texts, int page, int slot,
                       SoundRowControl control, int number = 0);

struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// Even rows are tinted so the eye can follow a row across the many check boxes; odd rows keep
// the window's colours (nothing).
struct SoundRowColours {
  std::optional<Rgb> panel;  // row, labels, options and check boxes
  std::optional<Rgb> boxes;  // file name and volume boxes
};
SoundRowColours sound_row_colours(int row);

// Column headings above the check boxes and number columns.
std::string mode_heading(const LanguageTable& texts, int mode /*1..4*/);
std::string output_heading(const LanguageTable& texts, int output /*1..16*/);
std::string sequence_heading(const LanguageTable& texts, int box /*1..4*/);
std::string length_heading(const LanguageTable& texts);
std::string volume_heading(const LanguageTable& texts);

// The bytes the sound files take on the card: 16-bit mono samples.
double sound_bytes_total(const Project& project);

// The share of the card the sounds take. Above a full card the fill is wider than the frame.
struct MemoryBar {
  double fraction = 0;
  int fillWidth = 0;
  std::string percentText;  // "12,34 %"
};
MemoryBar memory_bar(double bytesTotal, double cardSize, double frameWidth, char decimalMark);

// The label beside random sound n (1..8, slots 90..97): its file name in parentheses, cut short
// with "..." when long (the tool tip then has the whole name); empty without a file.
struct RandomSoundLabel {
  std::string text;
  std::string toolTip;
};
RandomSoundLabel random_sound_label(const Project& project, int n);

// An output remark box shows its text as tool tip once the text is too long for the box.
std::string remark_tooltip(const std::string& remark);

}  // namespace sonarik
