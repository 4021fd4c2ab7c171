// Sound slots scripted like numbered settings: "SOUND012.FILENAME=engine.wav", ".VOLUME=",
// ".MODE=" (0..3, as the project file stores it) and ".DESCRIPTION=". Each goes through the same
// editing rules and checks as an edit in the sound list.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

enum class SoundField { FileName, Volume, Mode, Description };

struct SoundSetting {
  int slot = 0;  // 1..163
  SoundField field = SoundField::FileName;
  std::string value;
  bool operator==(const SoundSetting&) const = default;
};

// True for a text that names a sound slot setting ("SOUNDnnn." in any case), well formed or not,
// so a caller knows which parser owns it.
bool is_sound_setting(std::string_view text);

// The slot and field a "SOUNDnnn.FIELD" name stands for (the value left empty), or nothing.
std::optional<SoundSetting> parse_sound_setting_name(std::string_view name);
// The setting a "SOUNDnnn.FIELD=VALUE" text names, or nothing when the slot lies outside 1..163,
// the field is unknown or the "=" is missing.
std::optional<SoundSetting> parse_sound_setting(std::string_view text);

// The field's value as a setting writes it.
std::string sound_setting_value(const Project& project, const SoundSetting& setting);

// Turns a file the module cannot play into one it can, or gives nothing (having told the user
// why). Empty: files are taken as they are.
using SoundFileConverter = std::function<std::optional<std::string>(const std::string& path)>;

// Applies a setting as the sound list would: a file with its companions and the sound-file check
// (an empty one removes the file), a volume within 10..300, a play mode 0..3, a description.
// A refused value is reported to the user and changes nothing; returns false then, and also when
// the sound-file check refused the file.
bool apply_sound_setting(Project& project, Session& session, const SoundSetting& setting,
                         const SoundFileConverter& convert = {});

}  // namespace sonarik
