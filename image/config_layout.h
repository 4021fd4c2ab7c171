// What each byte of the configuration image means: the ranges the builder fills and the text
// `explain` shows for them.
#pragma once

#include <span>
#include <string>

namespace sonarik {

struct CvRange {
  int first = 0;
  int last = 0;
  bool contains(int cv) const { return cv >= first && cv <= last; }
};

// The bytes that hold a module function number, one per function picker (the multiswitch
// positions before their re-ordering, the channel, adapter, pad, switch and autostart pickers).
std::span<const CvRange> function_number_blocks();

// One line of the image's map: bytes `first`..`last`, items of `itemSize` bytes numbered from
// `firstItem`; "{}" in `meaning` stands for the item number.
struct LayoutEntry {
  int first = 0;
  int last = 0;
  const char* meaning = "";
  int itemSize = 1;
  int firstItem = 1;
  // Two-byte items: what their first and second bytes hold.
  const char* firstByte = " (high byte)";
  const char* secondByte = " (low byte)";
};

std::span<const LayoutEntry> config_layout();

// "multiswitch 1 position 3", "sound slot 5 flags (low byte)"; "unused" for bytes no rule writes.
std::string cv_meaning(int cv);

}  // namespace sonarik
