#include "core/sound_slot_editing.h"

#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/project_state.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr size_t kLongFileBoxText = 46;

// The three parts of a three-part sound, by their offset from the sound's first slot.
constexpr std::string_view kPartWords[] = {"start", "schleife", "stop"};
constexpr int kFirstPartSlots[] = {100, 103};

bool file_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(native_path(path), error);
}

int16_t with_bit(int16_t value, int bit, bool on) {
  const auto bits = static_cast<uint16_t>(value);
  const auto mask = static_cast<uint16_t>(1u << bit);
  return static_cast<int16_t>(on ? bits | mask : bits & ~mask);
}

bool has_bit(int16_t value, int bit) {
  return (static_cast<uint16_t>(value) >> bit) & 1u;
}

void mark_sounds_changed(Project& project, Session& session) {
  mark_changed(project, session);
  project.soundsChanged = true;
}

}  // namespace

std::string file_box_text(const std::string& fileName, const std::string& projectFolder) {
  if (folder_part(fileName) == folder_part(projectFolder)) return file_name_part(fileName);
  return fileName;
}

std::string file_box_tooltip(const std::string& text) {
  return text.size() >= kLongFileBoxText ? text : std::string();
}

std::string file_from_box_text(const std::string& text, const std::string& projectFolder) {
  if (text.empty() || is_absolute_path(text) || text.find(":\\") != std::string::npos) return text;
  return projectFolder + text;
}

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

bool choose_sound_file(Project& project, Session& session, int slot, const std::string& path) {
  if (path.empty()) return false;
  project.slot(slot).fileName = path;
  session.settings.soundDir = folder_part(path);
  for (const CompanionFile& companion : companion_files(slot, path))
    project.slot(companion.slot).fileName = companion.path;
  check_sound_files(project, session);
  mark_sounds_changed(project, session);
  return true;
}

void type_sound_file(Project& project, Session& session, int slot, const std::string& boxText) {
  project.slot(slot).fileName = file_from_box_text(boxText, project.projectFolder);
  mark_sounds_changed(project, session);
}

void remove_sound_file(Project& project, Session& session, int slot) {
  SoundSlot& s = project.slot(slot);
  s.fileName.clear();
  s.volume = kDefaultSoundVolume;
  check_sound_files(project, session);
  mark_sounds_changed(project, session);
}

std::optional<int> sound_volume(std::string_view text) {
  const double value = number_rule(text);
  if (value < kMinSoundVolume || value > kMaxSoundVolume) return std::nullopt;
  return static_cast<int>(round_half_even(value));
}

void keep_pending_volume(Project& project, int slot, std::string_view text) {
  if (std::optional<int> volume = sound_volume(text))
    project.slot(slot).volume = static_cast<int16_t>(*volume);
}

bool commit_sound_volume(Project& project, Session& session, int slot, std::string_view text) {
  std::optional<int> volume = sound_volume(text);
  if (!volume) {
    session.host.message(MessageIcon::Critical, session.text(331),
                         session.text(328) + "10 - 300" + session.text(330));
    return false;
  }
  project.slot(slot).volume = static_cast<int16_t>(*volume);
  return true;
}

void mark_sound_edited(Project& project, Session& session) {
  mark_sounds_changed(project, session);
}

void set_sound_mode(Project& project, Session& session, int slot, int mode) {
  if (mode < 0 || mode >= kSoundModeCount) return;
  project.slot(slot).mode = static_cast<int16_t>(mode);
  mark_changed(project, session);
}

bool sound_output(const SoundSlot& slot, int output) {
  return has_bit(slot.outputs, output - 1);
}

void set_sound_output(Project& project, Session& session, int slot, int output, bool on) {
  if (output < 1 || output > kOutputCount) return;
  SoundSlot& s = project.slot(slot);
  s.outputs = with_bit(s.outputs, output - 1, on);
  mark_changed(project, session);
}

bool sound_sequence(const SoundSlot& slot, int box) {
  return has_bit(slot.sequenceFlags, box + 7);
}

void set_sound_sequence(Project& project, Session& session, int slot, int box, bool on) {
  if (box < 1 || box > kSoundSequenceBoxes) return;
  SoundSlot& s = project.slot(slot);
  s.sequenceFlags = with_bit(s.sequenceFlags, box + 7, on);
  mark_changed(project, session);
}

}  // namespace sonarik
