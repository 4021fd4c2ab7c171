// Editing the sound slots from the sound list: the file a user chose or typed (with the
// companion parts of the two three-part additional sounds), its removal, the volume with its
// range check, the play mode and the output and sequence bits. An edit that changes the slots marks
// the project changed, and its sounds for export where a file or a volume changed (ContentEdit);
// the functions that return a flag say whether it did.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

inline constexpr int kMinSoundVolume = 10;
inline constexpr int kMaxSoundVolume = 300;
inline constexpr int kDefaultSoundVolume = 100;
inline constexpr int kSoundModeCount = 4;
inline constexpr int kSoundSequenceBoxes = 4;

// The file box shows a file in the project's own folder by its name alone.
std::string file_box_text(const std::string& fileName, const std::string& projectFolder);
// A long file box text is also its tool tip, since the box cannot show all of it.
std::string file_box_tooltip(const std::string& text);
// The file a typed box text names: a name without a root lies in the project's folder.
std::string file_from_box_text(const std::string& text, const std::string& projectFolder);

// Slots 100..102 and 103..105 hold the start, loop and stop parts of one sound. For a file
// chosen for one part, the files of the other parts whose names differ only in the part's word
// ("start", "schleife", "stop"; every occurrence, case kept) and that exist.
struct CompanionFile {
  int slot = 0;
  std::string path;
  bool operator==(const CompanionFile&) const = default;
};
std::vector<CompanionFile> companion_files(int slot, const std::string& path);

// The user chose `path` for `slot`: the slot and its companions take their files, the sound
// folder follows the choice, the files are checked. An empty path changes nothing and returns
// false.
bool choose_sound_file(Project& project, Session& session, int slot, const std::string& path);
// The slots take the files (the chosen one first, then its companions), the sound folder becomes
// `soundDir` and the files are checked.
bool assign_sound_files(Project& project, Session& session, const std::vector<CompanionFile>& files,
                        const std::string& soundDir);

// The user typed into the slot's file box.
bool type_sound_file(Project& project, Session& session, int slot, const std::string& boxText);

// The slot loses its file; its volume returns to 100.
bool remove_sound_file(Project& project, Session& session, int slot);

// The volume a box text gives, or nothing when it lies outside 10..300 (an empty box is 0).
std::optional<int> sound_volume(std::string_view text);
// The volume box lost the focus: a volume in range is stored, any other is refused with a
// message and the slot keeps its volume. Returns false when refused.
bool commit_sound_volume(Project& project, Session& session, int slot, std::string_view text);
// A volume typed but not yet confirmed by leaving its box, kept when the rows move on to other
// slots: taken when the module can play it, dropped otherwise (the box is refilled anyway).
bool keep_pending_volume(Project& project, Session& session, int slot, std::string_view text);
// The user typed `text` into the slot's volume box. It is not the slot's volume before the box is
// left, but it is already an unsaved change: closing the project then asks for saving, which
// leaves the box and so takes the volume.
void sound_volume_typed(Project& project, Session& session, int slot, std::string_view text);

bool set_sound_mode(Project& project, Session& session, int slot, int mode /*0..3*/);

// Output 1..16 (bit n - 1 of `outputs`; output 16 is the sign bit).
bool sound_output(const SoundSlot& slot, int output);
bool set_sound_output(Project& project, Session& session, int slot, int output, bool on);

// Sequence box 1..4 (bit n + 7 of `sequenceFlags`).
bool sound_sequence(const SoundSlot& slot, int box);
bool set_sound_sequence(Project& project, Session& session, int slot, int box, bool on);

}  // namespace sonarik
