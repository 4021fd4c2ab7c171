#include "core/sound_setting.h"

#include <algorithm>
#include <charconv>

#include "core/codepage.h"
#include "core/content_edit.h"
#include "core/profile.h"
#include "core/sound_slot_editing.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr std::string_view kPrefix = "SOUND";
constexpr int kRefusedTitle = 1611;
constexpr int kBadMode = 1612;
constexpr int kControlCharacters = 1613;
constexpr int kTooLong = 1614;
constexpr int kNotWindows1252 = 1615;
constexpr int kLostByTheLoader = 1616;

struct FieldName {
  std::string_view name;
  SoundField field;
};
constexpr FieldName kFields[] = {{"FILENAME", SoundField::FileName},
                                 {"VOLUME", SoundField::Volume},
                                 {"MODE", SoundField::Mode},
                                 {"DESCRIPTION", SoundField::Description}};

// A line break in a value would end its line in the project file and start a key of its own.
bool has_control_characters(std::string_view value) {
  return std::any_of(value.begin(), value.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

void refuse(Session& session, int text, const std::string& what) {
  session.host.message(MessageIcon::Critical, session.text(kRefusedTitle),
                       session.text(text) + what);
}

// The text that says why the project file would not give `value` back as it is, or 0. A value
// stored although the next load changes it would be lost unnoticed, and written changed for good
// by the next save.
int why_the_file_cannot_keep(std::string_view value) {
  const std::string bytes = utf8_to_cp1252(value);
  if (cp1252_to_utf8(bytes) != value) return kNotWindows1252;
  if (bytes.size() > kProfileValueLimit) return kTooLong;
  const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                      (value.front() == '"' || value.front() == '\'');
  if (quoted || trimmed(value) != value) return kLostByTheLoader;
  return 0;
}

bool apply_mode(Project& project, Session& session, int slot, const std::string& value) {
  int mode = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), mode);
  if (error != std::errc() || end != value.data() + value.size() || mode < 0 ||
      mode >= kSoundModeCount) {
    refuse(session, kBadMode, value);
    return false;
  }
  set_sound_mode(project, session, slot, mode);
  return true;
}

bool apply_file(Project& project, Session& session, int slot, const std::string& value,
                const SoundFileConverter& convert) {
  if (value.empty()) {
    remove_sound_file(project, session, slot);
    return true;
  }
  std::string path = value;
  if (convert) {
    auto converted = convert(path);
    if (!converted) return false;
    path = *converted;
  }
  choose_sound_file(project, session, slot, path);
  // The check clears the facts of a slot whose file it refuses (the window also empties it).
  const SoundSlot& chosen = project.slot(slot);
  return chosen.fileName == path && chosen.sampleRate != 0;
}

}  // namespace

bool is_sound_setting(std::string_view text) {
  return istarts_with(text, kPrefix) && text.find('.') != std::string_view::npos;
}

std::optional<SoundSetting> parse_sound_setting_name(std::string_view name) {
  if (!istarts_with(name, kPrefix)) return std::nullopt;
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view number = name.substr(kPrefix.size(), dot - kPrefix.size());
  int slot = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), slot);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() || slot < 1 ||
      slot > kSlotCount)
    return std::nullopt;
  for (const FieldName& f : kFields)
    if (iequals(name.substr(dot + 1), f.name)) return SoundSetting{slot, f.field, {}};
  return std::nullopt;
}

std::optional<SoundSetting> parse_sound_setting(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::optional<SoundSetting> setting = parse_sound_setting_name(text.substr(0, equals));
  if (setting) setting->value = std::string(text.substr(equals + 1));
  return setting;
}

std::string sound_setting_value(const Project& project, const SoundSetting& setting) {
  const SoundSlot& slot = project.slot(setting.slot);
  switch (setting.field) {
    case SoundField::FileName:
      return slot.fileName;
    case SoundField::Volume:
      return std::to_string(slot.volume);
    case SoundField::Mode:
      return std::to_string(slot.mode);
    case SoundField::Description:
      return slot.description;
  }
  return {};
}

bool apply_sound_setting(Project& project, Session& session, const SoundSetting& setting,
                         const SoundFileConverter& convert) {
  if (has_control_characters(setting.value)) {
    refuse(session, kControlCharacters, "SOUND" + zero_pad(setting.slot, 3));
    return false;
  }
  const bool text =
      setting.field == SoundField::FileName || setting.field == SoundField::Description;
  if (const int why = text ? why_the_file_cannot_keep(setting.value) : 0) {
    refuse(session, why, setting.value);
    return false;
  }
  switch (setting.field) {
    case SoundField::FileName:
      return apply_file(project, session, setting.slot, setting.value, convert);
    case SoundField::Volume:
      return commit_sound_volume(project, session, setting.slot, setting.value);
    case SoundField::Mode:
      return apply_mode(project, session, setting.slot, setting.value);
    case SoundField::Description: {
      ContentEdit edit(project, session);
      project.slot(setting.slot).description = setting.value;
      edit.finish();
      return true;
    }
  }
  return false;
}

}  // namespace sonarik
