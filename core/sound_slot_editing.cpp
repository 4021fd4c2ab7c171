/*
 * Carries out the sound list's edits on a project's slots. Each slot write happens between a
 * ContentEdit's construction and its finish(), and file edits also run check_sound_files inside
 * that edit, so the data derived from the WAV files follows the new names. choose_sound_file finds
 * companions through companion_files and hands the chosen file and its companions to
 * assign_sound_files. Output and sequence flags are single bits of 16-bit fields, read and written
 * through an unsigned view.
 */
#include "core/sound_slot_editing.h"

#include <filesystem>
#include <system_error>

#include "core/content_edit.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/project_state.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr size_t kLongFileBoxText = 46;

// The three parts of a three-part sound, by their offset from the sound's first slot.
constexpr std::string_view kPartWords[] = {"start", "schleife", "stop"};
// First slot of each three-part sound. A slot's part index is its distance from one of these, so
// slot 104 is part 1 ("schleife") of the sound starting at 103.
constexpr int kFirstPartSlots[] = {100, 103};

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool file_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(native_path(path), error);
}

// Works on an unsigned copy so bit 15 (output 16) can be set or cleared like any other: 0 with bit
// 15 on gives 0x8000, stored as -32768.
int16_t with_bit(int16_t value, int bit, bool on) {
  const auto bits = static_cast<uint16_t>(value);
  const auto mask = static_cast<uint16_t>(1u << bit);
  return static_cast<int16_t>(on ? bits | mask : bits & ~mask);
}

bool has_bit(int16_t value, int bit) {
  return (static_cast<uint16_t>(value) >> bit) & 1u;
}

}  // namespace

std::string file_box_text(const std::string& fileName, const std::string& projectFolder) {
  if (folder_part(fileName) == folder_part(projectFolder)) return file_name_part(fileName);
  return fileName;
}

std::string file_box_tooltip(const std::string& text) {
  return text.size() >= kLongFileBoxText ? text : std::string();
}

// Only a rootless text is joined to the project folder, which is prepended as it is, with no
// separator added. An empty text, an absolute path or one with a drive form ":\" is returned
// unchanged.
std::string file_from_box_text(const std::string& text, const std::string& projectFolder) {
  if (text.empty() || is_absolute_path(text) || text.find(":\\") != std::string::npos) return text;
  return projectFolder + text;
}

// For slot 103 and ".../horn_start.wav", part is 0, so "..._schleife.wav" is offered for 104 and
// "..._stop.wav" for 105, each only if it exists. A slot outside both ranges, or a path lacking
// its part's word, gives none.
std::vector<CompanionFile> companion_files(int slot, const std::string& path) {
  std::vector<CompanionFile> companions;
  for (int first : kFirstPartSlots) {
    const int part = slot - first;
    if (part < 0 || part >= static_cast<int>(std::size(kPartWords))) continue;
    const std::string_view word = kPartWords[part];
    if (path.find(word) == std::string::npos) continue;
    for (int other = 0; other < static_cast<int>(std::size(kPartWords)); ++other) {
      if (other == part) continue;
      std::string candidate = replace_all(path, word, kPartWords[other]);
      if (file_exists(candidate)) companions.push_back({first + other, std::move(candidate)});
    }
  }
  return companions;
}

// The empty check comes before any edit opens, so nothing is marked changed. The sound folder
// becomes the chosen file's folder.
bool choose_sound_file(Project& project, Session& session, int slot, const std::string& path) {
  if (path.empty()) return false;
  std::vector<CompanionFile> files{{slot, path}};
  for (CompanionFile& companion : companion_files(slot, path))
    files.push_back(std::move(companion));
  assign_sound_files(project, session, files, folder_part(path));
  return true;
}

bool assign_sound_files(Project& project, Session& session, const std::vector<CompanionFile>& files,
                        const std::string& soundDir) {
  ContentEdit edit(project, session);
  // Names are stored before the check below runs, so it sees the new files.
  for (const CompanionFile& file : files) project.slot(file.slot).fileName = file.path;
  session.settings.soundDir = soundDir;
  check_sound_files(project, session);
  return edit.finish();
}

bool type_sound_file(Project& project, Session& session, int slot, const std::string& boxText) {
  ContentEdit edit(project, session);
  // Only the path is resolved and stored here; the sound-file check is not run.
  project.slot(slot).fileName = file_from_box_text(boxText, project.projectFolder);
  return edit.finish();
}

bool remove_sound_file(Project& project, Session& session, int slot) {
  ContentEdit edit(project, session);
  SoundSlot& s = project.slot(slot);
  s.fileName.clear();
  s.volume = kDefaultSoundVolume;
  // Runs the check so the removed file's derived data is updated for the slot.
  check_sound_files(project, session);
  return edit.finish();
}

std::optional<int> sound_volume(std::string_view text) {
  // The range test comes before rounding: 300.4 is refused though it would round to 300. 10.5
  // gives 10 and 11.5 gives 12 (halves to even). An empty box reads as 0 and is refused.
  const double value = number_rule(text);
  if (value < kMinSoundVolume || value > kMaxSoundVolume) return std::nullopt;
  return static_cast<int>(round_half_even(value));
}

bool keep_pending_volume(Project& project, Session& session, int slot, std::string_view text) {
  const std::optional<int> volume = sound_volume(text);
  // Out of range: no message and no change, unlike commit_sound_volume.
  if (!volume) return false;
  ContentEdit edit(project, session);
  project.slot(slot).volume = static_cast<int16_t>(*volume);
  return edit.finish();
}

bool commit_sound_volume(Project& project, Session& session, int slot, std::string_view text) {
  std::optional<int> volume = sound_volume(text);
  if (!volume) {
    session.host.message(MessageIcon::Critical, session.text(331),
                         session.text(328) + "10 - 300" + session.text(330));
    return false;
  }
  ContentEdit edit(project, session);
  project.slot(slot).volume = static_cast<int16_t>(*volume);
  // The result of finish() is not passed on; an accepted volume returns true even when it equals
  // the stored one.
  edit.finish();
  return true;
}

void sound_volume_typed(Project& project, Session& session, int slot, std::string_view text) {
  // An unchanged volume adds no change. Otherwise the project is marked changed without storing
  // the value; an unreadable text never equals a stored volume.
  if (sound_volume(text) == std::optional<int>(project.slot(slot).volume)) return;
  project.soundsChanged = true;
  mark_changed(project, session);
}

bool set_sound_mode(Project& project, Session& session, int slot, int mode) {
  if (mode < 0 || mode >= kSoundModeCount) return false;
  ContentEdit edit(project, session);
  project.slot(slot).mode = static_cast<int16_t>(mode);
  return edit.finish();
}

bool sound_output(const SoundSlot& slot, int output) {
  // Output 1 is bit 0, output 16 bit 15.
  return has_bit(slot.outputs, output - 1);
}

bool set_sound_output(Project& project, Session& session, int slot, int output, bool on) {
  if (output < 1 || output > kOutputCount) return false;
  ContentEdit edit(project, session);
  SoundSlot& s = project.slot(slot);
  s.outputs = with_bit(s.outputs, output - 1, on);
  return edit.finish();
}

bool sound_sequence(const SoundSlot& slot, int box) {
  // Box 1 is bit 8, box 4 bit 11. Unlike the setter, no range check is made here.
  return has_bit(slot.sequenceFlags, box + 7);
}

bool set_sound_sequence(Project& project, Session& session, int slot, int box, bool on) {
  if (box < 1 || box > kSoundSequenceBoxes) return false;
  ContentEdit edit(project, session);
  SoundSlot& s = project.slot(slot);
  s.sequenceFlags = with_bit(s.sequenceFlags, box + 7, on);
  return edit.finish();
}

}  // namespace sonarik
