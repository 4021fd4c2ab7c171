#include "sdcard/sound_list.h"

#include <cstdio>

namespace sonarik {

std::string sound_list_line(const SoundSlot& slot) {
  const bool used = slot.in_use();
  return (used ? slot.fileTime : std::string()) + " " +
         std::to_string(used ? slot.sampleCount : 0) + " " + std::to_string(slot.volume);
}

std::string sound_list_text(const Project& project) {
  std::string text;
  for (const SoundSlot& slot : project.soundSlots) text += sound_list_line(slot) + "\r\n";
  return text;
}

std::vector<std::string> sound_list_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string raw_file_name(int slot) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.raw", slot);
  return name;
}

}  // namespace sonarik
