// The five pages of the sound list: which slots each lists and in what order, how each row is
// labelled, and what triggers the slot on the module.
#pragma once

#include <span>
#include <string>

namespace sonarik {

class LanguageTable;
struct Project;

inline constexpr int kSoundPageCount = 5;
inline constexpr int kSoundRows = 22;  // rows a page shows at most

// The slots of page 1..5 in list order; empty for any other page.
std::span<const int> sound_page_slots(int page);

// Rows the page shows when `rows` fit on the screen, and how far its scroll bar moves; a page
// whose slots all fit has no scroll bar.
int sound_page_rows(int page, int rows = kSoundRows);
int sound_page_scroll_maximum(int page, int rows = kSoundRows);

// The slot of visible row `row` at scroll position `scroll`; 0 when the row shows nothing.
int sound_page_slot(int page, int row, int scroll);

// Only the additional, servo, motor and pump sounds of page 3 have a play mode to choose.
bool sound_mode_choosable(int page, int slot);

// The slot's label in the list, ending in a colon (or another character a hint drops).
std::string sound_role_label(const LanguageTable& texts, int slot);

// What makes the module play the slot, for the hint line.
std::string sound_trigger_text(const Project& project, const LanguageTable& texts, int slot);

}  // namespace sonarik
