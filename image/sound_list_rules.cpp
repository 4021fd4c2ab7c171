#include "image/sound_list_rules.h"

#include <cmath>

#include "core/language_table.h"
#include "core/paths.h"
#include "core/project.h"
#include "core/text.h"
#include "image/sound_list_pages.h"

namespace sonarik {
namespace {

std::string without_last(std::string text) {
  if (!text.empty()) text.pop_back();
  return text;
}

std::string output_hint(const Project& project, const LanguageTable& texts, int output) {
  std::string name = texts.text(51) + " " + std::to_string(output);
  if (output >= 1 && output <= kOutputCount) {
    const std::string& remark = project.outputRemarks[static_cast<size_t>(output - 1)];
    if (!remark.empty()) name += " (" + remark + ")";
  }
  return name;
}

constexpr int kFirstRandomSoundSlot = 90;
constexpr size_t kShortRandomName = 15, kCutRandomName = 19;
constexpr size_t kShortRemark = 20;

constexpr Rgb kEvenRowPanel{204, 201, 248};
constexpr Rgb kEvenRowBoxes{236, 233, 248};

}  // namespace

std::string sound_hint(const Project& project, const LanguageTable& texts, int page, int slot,
                       SoundRowControl control, int number) {
  const std::string d = without_last(sound_role_label(texts, slot));
  const auto t = [&texts](int n) { return texts.text(n); };
  switch (control) {
    case SoundRowControl::RoleLabel:
    case SoundRowControl::FileBox:
      return d + t(180) + "\n\n" + sound_trigger_text(project, texts, slot);
    case SoundRowControl::Open:
      return t(page == 1 ? 181 : 182) + d + t(183);
    case SoundRowControl::Delete:
      return t(184) + d + t(185);
    case SoundRowControl::Play:
      return t(186) + d + t(187);
    case SoundRowControl::Mode:
      return t(188) + d + t(189) + t(46 + number) + t(190);
    case SoundRowControl::Volume:
      return t(342) + d + "'";
    case SoundRowControl::Output:
      return t(191) + output_hint(project, texts, number) + t(192) + d + t(193);
    case SoundRowControl::Sequence:
      return t(191) + t(425) + std::to_string(number) + t(192) + d + t(193);
  }
  return "";
}

SoundRowColours sound_row_colours(int row) {
  if (row % 2 != 0) return {};
  return {kEvenRowPanel, kEvenRowBoxes};
}

std::string mode_heading(const LanguageTable& texts, int mode) {
  return texts.text(46 + mode);
}

std::string output_heading(const LanguageTable& texts, int output) {
  return texts.text(51) + " " + std::to_string(output);
}

// Boxes 1 and 2 start output sequences, boxes 3 and 4 servo sequences.
std::string sequence_heading(const LanguageTable& texts, int box) {
  return texts.text(box <= 2 ? 432 : 465) + " " + std::to_string(box <= 2 ? box : box - 2);
}

std::string length_heading(const LanguageTable& texts) {
  return texts.text(52);
}
std::string volume_heading(const LanguageTable& texts) {
  return texts.text(53);
}

double sound_bytes_total(const Project& project) {
  double samples = 0;
  for (const SoundSlot& slot : project.soundSlots)
    if (slot.in_use()) samples += slot.sampleCount;
  return 2 * samples;
}

MemoryBar memory_bar(double bytesTotal, double cardSize, double frameWidth, char decimalMark) {
  MemoryBar bar;
  // Without a card size there is nothing to measure against; an empty bar beats a division by 0.
  if (cardSize <= 0) {
    bar.percentText = format_fixed(0, 2, decimalMark) + " %";
    return bar;
  }
  bar.fraction = bytesTotal / cardSize;
  bar.fillWidth = static_cast<int>(std::lround(std::round(frameWidth) * bar.fraction));
  bar.percentText = format_fixed(bytesTotal / (cardSize / 100), 2, decimalMark) + " %";
  return bar;
}

RandomSoundLabel random_sound_label(const Project& project, int n) {
  const std::string name = file_name_part(project.slot(kFirstRandomSoundSlot + n - 1).fileName);
  if (name.empty()) return {};
  if (name.size() <= kShortRandomName) return {"(" + name + ")", ""};
  return {"(" + name.substr(0, kCutRandomName) + "...)", name};
}

std::string remark_tooltip(const std::string& remark) {
  return remark.size() > kShortRemark ? remark : std::string();
}

}  // namespace sonarik
