#include "image/sound_list_pages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/language_table.h"
#include "core/project.h"
#include "image/picker_settings.h"

namespace sonarik {
namespace {

constexpr std::array<int, 62> kPage1 = {
    1,  2,  3,  35, 36, 4,  5,  6,  7,  8,  18, 19, 21, 24, 27, 30, 33, 20, 23, 26, 29,
    32, 22, 25, 28, 31, 34, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 65, 66, 51, 54, 57,
    60, 63, 50, 53, 56, 59, 62, 52, 55, 58, 61, 64, 67, 68, 69, 70, 71, 72, 73, 74};
constexpr std::array<int, 6> kPage2 = {10, 11, 12, 13, 14, 15};
constexpr std::array<int, 50> kPage3 = {
    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
    117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133,
    80,  81,  82,  83,  84,  85,  86,  87,  76,  77,  78,  79,  75,  98,  88,  89};
constexpr std::array<int, 8> kPage4 = {90, 91, 92, 93, 94, 95, 96, 97};
constexpr std::array<int, 30> kPage5 = {134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
                                        144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
                                        154, 155, 156, 157, 158, 159, 160, 161, 162, 163};

// Page 1: the driving sound. Each of the five driving stages has three sounds (decelerating,
// normal, accelerating) forwards (slots 20..34) and in reverse (slots 50..64); the gear changes
// between neighbouring stages come as eight transitions forwards (37..44) and in reverse (67..74).
constexpr int kStages = 5;
constexpr int kFirstStageSlot = 20, kFirstReverseStageSlot = 50;
constexpr int kFirstShiftSlot = 37, kFirstReverseShiftSlot = 67, kShiftCount = 8;
constexpr int kReverseText = 409;

struct FixedRow {
  int slot, label, trigger;
};
constexpr FixedRow kFixedRows[] = {
    {1, 167, 194}, {2, 334, 194}, {3, 168, 198},  {35, 169, 199}, {36, 170, 200},
    {4, 171, 201}, {5, 172, 205}, {6, 173, 206},  {7, 369, 371},  {8, 370, 372},
    {18, 693, 62}, {19, 694, 63}, {88, 374, 422}, {89, 375, 423}, {98, 496, -1},
};

const FixedRow* fixed_row(int slot) {
  for (const FixedRow& row : kFixedRows)
    if (row.slot == slot) return &row;
  return nullptr;
}

std::string stage(int k) {
  return "FG" + std::to_string(k);
}

// A stage sound: which stage, which of the three kinds (0 decelerating, 1 normal,
// 2 accelerating), and whether it is the reverse one.
struct StageSound {
  int stage, kind;
  bool reverse;
};
std::optional<StageSound> stage_sound(int slot) {
  for (bool reverse : {false, true}) {
    const int offset = slot - (reverse ? kFirstReverseStageSlot : kFirstStageSlot);
    if (offset >= 0 && offset < 3 * kStages) return StageSound{offset / 3 + 1, offset % 3, reverse};
  }
  return std::nullopt;
}

std::string stage_label(const LanguageTable& texts, const StageSound& s) {
  return stage(s.stage) + " " + texts.text(174 + s.kind) +
         (s.reverse ? texts.text(kReverseText) : "") + ":";
}

std::string stage_trigger(const LanguageTable& texts, const StageSound& s) {
  static constexpr int kKindText[] = {208, 0, 209};
  std::string text = texts.text(207) + " " + std::to_string(s.stage);
  if (kKindText[s.kind] != 0) text += " " + texts.text(kKindText[s.kind]);
  return text;
}

// Gear change i (0..7): up from the lower stage on even i, down to it on odd i.
struct Shift {
  int lower;
  bool up, reverse;
};
std::optional<Shift> shift_sound(int slot) {
  for (bool reverse : {false, true}) {
    const int i = slot - (reverse ? kFirstReverseShiftSlot : kFirstShiftSlot);
    if (i >= 0 && i < kShiftCount) return Shift{i / 2 + 1, i % 2 == 0, reverse};
  }
  return std::nullopt;
}

std::string shift_label(const LanguageTable& texts, const Shift& s) {
  const std::string arrow = s.up ? " --> " : " <-- ";
  const std::string transition = " " + stage(s.lower) + arrow + stage(s.lower + 1);
  return texts.text(152) + transition + (s.reverse ? texts.text(kReverseText) : "") + ":";
}

std::string shift_trigger(const LanguageTable& texts, const Shift& s) {
  const int left = s.up ? s.lower : s.lower + 1;
  const int entered = s.up ? s.lower + 1 : s.lower;
  return texts.text(210) + stage(left) + texts.text(211) + stage(entered) +
         texts.text(s.up ? 212 : 213);
}

// Page 2: the second driving sound.
constexpr FixedRow kSecondDrivingSound[] = {
    {10, 556, 558}, {11, 168, 118}, {12, 569, 199}, {13, 557, 119}, {14, 570, 200}, {15, 171, 558},
};
constexpr int kSecondSoundChannelCv = 95;  // channel list of the second driving sound

const FixedRow* second_sound_row(int slot) {
  for (const FixedRow& row : kSecondDrivingSound)
    if (row.slot == slot) return &row;
  return nullptr;
}

// Page 3: additional sounds 1 and 2 come in start, loop and stop parts (slots 100..105);
// additional sounds 3..30 are single slots 106..133.
constexpr int kFirstAdditionalSlot = 100, kFirstSingleAdditionalSlot = 106;
constexpr int kLastAdditionalSlot = 133;

int additional_sound_function(int slot) {
  if (slot < kFirstSingleAdditionalSlot) return (slot - kFirstAdditionalSlot) / 3 + 1;
  return slot - 103;
}

// Servo and motor sounds 75..87: label pieces and trigger pieces.
struct ServoRow {
  int slot;
  int labelText;
  std::string_view labelMiddle;
  int side;  // 386 left, 387 right
  std::string_view triggerPrefix;
  std::string_view triggerSuffix;
};
constexpr ServoRow kServoRows[] = {
    {76, 404, " 3 ", 387, "", " 3"},    {77, 404, " 3 ", 387, "", " 3"},
    {78, 404, " 4 ", 387, "", " 4"},    {79, 404, " 4 ", 387, "", " 4"},
    {80, 373, " 1 ", 386, "", " 1"},    {81, 373, " 1 ", 387, "", " 1"},
    {82, 373, " 2 ", 386, "", " 2"},    {83, 373, " 2 ", 387, "", " 2"},
    {84, 404, " 1 ", 386, "IR-", " 1"}, {85, 404, " 1 ", 387, "IR-", " 1"},
    {86, 404, " 2 ", 386, "IR-", " 2"}, {87, 404, " 2 ", 387, "IR-", " 2"},
};
constexpr int kMotorSlot = 75, kMotorText = 69, kServoTriggerText = 381;

const ServoRow* servo_row(int slot) {
  for (const ServoRow& row : kServoRows)
    if (row.slot == slot) return &row;
  return nullptr;
}

// Page 4: random sounds 1..8 (slots 90..97); page 5: player tracks 1..30 (slots 134..163).
constexpr int kFirstRandomSlot = 90, kLastRandomSlot = 97;
constexpr int kFirstTrackSlot = 134, kLastTrackSlot = 163;

std::string without_last(std::string text) {
  if (!text.empty()) text.pop_back();
  return text;
}

// The picker families searched for an additional sound's trigger, in search order; a later
// match replaces an earlier one.
struct PickerFamily {
  int firstPicker, count;
};
std::string picker_trigger(const LanguageTable& texts, int familyIndex, int offset) {
  switch (familyIndex) {
    case 0:
    case 1:
    case 2:
      return texts.text(214) + "#" + std::to_string(familyIndex + 2) + ":";
    case 3:
      return texts.text(358) + ": " + without_last(ekmfa_row_label(texts, offset));
    case 4:
      return texts.text(28) + " 1: " + without_last(multiswitch_position_label(texts, offset));
    default:
      return texts.text(28) + " 2: " + without_last(multiswitch_position_label(texts, offset));
  }
}
constexpr PickerFamily kTriggerFamilies[] = {
    {84, 12}, {96, 12}, {108, 12}, {kFirstEkmfaPicker, kEkmfaRows}, {6, 24}, {30, 24},
};

std::string additional_sound_trigger(const Project& project, const LanguageTable& texts, int slot) {
  const int function = additional_sound_function(slot);
  std::string trigger;
  for (int family = 0; family < static_cast<int>(std::size(kTriggerFamilies)); ++family) {
    const PickerFamily& f = kTriggerFamilies[family];
    for (int offset = 0; offset < f.count; ++offset)
      if (picker_function(project.cv, f.firstPicker + offset) == function)
        trigger = picker_trigger(texts, family, offset);
  }
  return trigger;
}

}  // namespace

std::span<const int> sound_page_slots(int page) {
  switch (page) {
    case 1:
      return kPage1;
    case 2:
      return kPage2;
    case 3:
      return kPage3;
    case 4:
      return kPage4;
    case 5:
      return kPage5;
    default:
      return {};
  }
}

int sound_page_rows(int page, int rows) {
  return std::clamp(static_cast<int>(sound_page_slots(page).size()), 0, std::max(rows, 1));
}

int sound_page_scroll_maximum(int page, int rows) {
  return static_cast<int>(sound_page_slots(page).size()) - sound_page_rows(page, rows);
}

int sound_page_slot(int page, int row, int scroll) {
  std::span<const int> slots = sound_page_slots(page);
  const int index = row + scroll;
  if (row < 0 || index < 0 || index >= static_cast<int>(slots.size())) return 0;
  return slots[static_cast<size_t>(index)];
}

bool sound_mode_choosable(int page, int slot) {
  return page == 3 && ((slot >= 75 && slot <= 87) || slot >= kFirstSingleAdditionalSlot);
}

std::string sound_role_label(const LanguageTable& texts, int slot) {
  if (const FixedRow* row = fixed_row(slot)) return texts.text(row->label) + ":";
  if (std::optional<StageSound> s = stage_sound(slot)) return stage_label(texts, *s);
  if (std::optional<Shift> s = shift_sound(slot)) return shift_label(texts, *s);
  if (slot == 45) return texts.text(621);
  if (slot == 46) return texts.text(622);
  if (slot == 65 || slot == 66)
    return texts.text(slot == 65 ? 169 : 170) + texts.text(kReverseText) + ":";
  if (const FixedRow* row = second_sound_row(slot)) return texts.text(row->label) + " 2:";
  if (slot >= kFirstAdditionalSlot && slot < kFirstSingleAdditionalSlot) {
    const int part = (slot - kFirstAdditionalSlot) % 3;
    return texts.text(125) + " " + std::to_string(additional_sound_function(slot)) + " " +
           texts.text(177 + part) + ":";
  }
  if (slot >= kFirstSingleAdditionalSlot && slot <= kLastAdditionalSlot)
    return texts.text(125) + " " + std::to_string(additional_sound_function(slot)) + ":";
  if (slot == kMotorSlot) return "RV-" + texts.text(kMotorText) + ":";
  if (const ServoRow* row = servo_row(slot))
    return texts.text(row->labelText) + std::string(row->labelMiddle) + texts.text(row->side) + ":";
  if (slot >= kFirstRandomSlot && slot <= kLastRandomSlot)
    return texts.text(113) + " " + std::to_string(slot - kFirstRandomSlot + 1) + ":";
  if (slot >= kFirstTrackSlot && slot <= kLastTrackSlot)
    return texts.text(490) + std::to_string(slot - kFirstTrackSlot + 1) + ":";
  return "";
}

std::string sound_trigger_text(const Project& project, const LanguageTable& texts, int slot) {
  if (const FixedRow* row = fixed_row(slot))
    return row->trigger < 0 ? "" : texts.text(row->trigger);
  if (std::optional<StageSound> s = stage_sound(slot)) return stage_trigger(texts, *s);
  if (std::optional<Shift> s = shift_sound(slot)) return shift_trigger(texts, *s);
  if (slot == 45) return texts.text(621);
  if (slot == 46) return texts.text(622);
  if (slot == 65 || slot == 66) return texts.text(slot == 65 ? 199 : 200);
  if (const FixedRow* row = second_sound_row(slot)) {
    std::string trigger = texts.text(row->trigger);
    const int channel = project.cv.integer(kSecondSoundChannelCv);
    if ((slot == 11 || slot == 13) && channel >= 1)
      trigger += " (Prop. #" + std::to_string(channel) + ")";
    return trigger;
  }
  if (slot >= kFirstAdditionalSlot && slot <= kLastAdditionalSlot)
    return additional_sound_trigger(project, texts, slot);
  if (slot == kMotorSlot) return "IR-" + texts.text(kMotorText);
  if (const ServoRow* row = servo_row(slot))
    return std::string(row->triggerPrefix) + texts.text(kServoTriggerText) +
           std::string(row->triggerSuffix);
  if (slot >= kFirstRandomSlot && slot <= kLastRandomSlot)
    return texts.text(219) + std::to_string(slot - kFirstRandomSlot + 1);
  if (slot >= kFirstTrackSlot && slot <= kLastTrackSlot) return "WAV-Player";
  return "";
}

}  // namespace sonarik
