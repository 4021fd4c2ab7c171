// What each byte of the configuration image means: the ranges the builder fills and the text
// `explain` shows for them.
#pragma once

#include <span>
#include <string>

#include "core/language_table.h"

namespace sonarik {

struct CvRange {
  int first = 0;
  int last = 0;
  bool contains(int cv) const { return cv >= first && cv <= last; }
};

// The bytes that hold a module function number, one per function picker (the multiswitch
// positions before their re-ordering, the channel, adapter, pad, switch and autostart pickers).
std::span<const CvRange> function_number_blocks();

// The language texts that close the name of a two-byte item's byte.
inline constexpr int kHighByte = 2175;
inline constexpr int kLowByte = 2176;
inline constexpr int kMinimumTime = 2177;
inline constexpr int kMaximumTime = 2178;
inline constexpr int kUnusedByte = 2179;

// One line of the image's map for the bytes the builder computes (a setting it copies names its
// byte in its own catalogue row): bytes `first`..`last`, items of `itemSize` bytes numbered from
// `firstItem`; "{}" in the language text `meaning` stands for the item number.
struct LayoutEntry {
  int first = 0;
  int last = 0;
  int meaning = 0;
  int itemSize = 1;
  int firstItem = 1;
  // Two-byte items: the texts that say what their first and second bytes hold.
  int firstByte = kHighByte;
  int secondByte = kLowByte;
};

std::span<const LayoutEntry> config_layout();

// "multiswitch 1 position 3", "sound slot 5 flags (low byte)" in the language of `texts`;
// "unused" for bytes no rule writes.
std::string cv_meaning(const LanguageTable& texts, int cv);

}  // namespace sonarik
