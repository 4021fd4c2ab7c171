// The sound list "sounds.cfg" that records what the card (or the module) holds: 163 lines, line n
// for slot n, each ended by CR LF, and the raw file names of the slots.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"

namespace sonarik {

inline constexpr const char* kSoundListName = "sounds.cfg";

// The slot's line: file time, blank, sample count, blank, volume ("" 0 volume when not in use).
std::string sound_list_line(const SoundSlot& slot);

// The whole list for the project: the lines of slots 1 to 163, each ended by CR LF.
std::string sound_list_text(const Project& project);

// Splits a list read from a card into its lines (CR LF, LF or a lone CR end a line).
std::vector<std::string> sound_list_lines(std::string_view text);

// The raw file of a slot: three digits and ".raw" (slot 1 gives "001.raw").
std::string raw_file_name(int slot);

}  // namespace sonarik
