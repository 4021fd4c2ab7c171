// A sound file the module cannot play, chosen or typed for a slot, is offered for conversion:
// the user answers one question and the slot gets a converted WAV file beside the original (or in
// the folder the settings name), so the project only ever names files the module plays.
#pragma once

#include <optional>
#include <string>

#include "core/app_settings.h"
#include "core/project.h"
#include "core/session.h"
#include "sdcard/sound_file_conversion.h"

namespace sonarik {

// The names of the files a user may pick for a slot: the module's WAV files and the kinds that
// are converted when chosen.
inline constexpr const char* kSoundFilePatterns[] = {"*.wav", "*.flac", "*.ogg",  "*.oga", "*.opus",
                                                     "*.mp3", "*.aif",  "*.aiff", "*.w64", "*.caf"};
// A file dialog's filter for them: `title` followed by the patterns in brackets.
std::string sound_file_filter(const std::string& title);

// The conversion the settings ask for; values the module cannot play fall back to the defaults.
PlayableFormat playable_format(const AppSettings& settings);

// True for an existing file that the module cannot play but that can be converted. A file that
// cannot be read as sound at all is not offered: the sound-file check says what is wrong with it.
bool offers_conversion(const std::string& path, const Session& session);

// A file converted for a slot, and the status line that says so (with the clipped share).
struct ConvertedSound {
  std::string path;
  std::string status;
};
// Converts `path` as the settings say. A failure is shown to the user.
std::optional<ConvertedSound> convert_for_slot(const std::string& path, Session& session);

// The user chose `path` for `slot`. A file the module plays, or one that cannot be converted, is
// taken as before. Otherwise the user is asked: Yes converts it (and each companion part that
// needs it) and the slots take the converted files; No explains why the module cannot play it
// and leaves every slot as it was. Returns true when the slots changed.
bool choose_sound_file_converting(Project& project, Session& session, int slot,
                                  const std::string& path);

// The user typed a name into the slot's file box and left it: the same question for the file it
// names. Yes puts the converted file into the slot; No leaves the name to the sound-file check.
void offer_typed_sound_conversion(Project& project, Session& session, int slot);

}  // namespace sonarik
