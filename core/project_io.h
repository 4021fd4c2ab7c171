// Reading and writing project files.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

// A project file's extension, and that of the older files the loader and the batch convert.
inline constexpr const char* kProjectExtension = "qtx";
inline constexpr const char* kOldProjectExtension = "plw";

enum class SaveMode { Interactive, Backup };

// The project file as text (UTF-8; the file holds it as Windows-1252 with CR LF). `targetFolder`
// decides which sound files are written as bare names; a backup writes every name bare.
std::string project_file_text(const Project& project, const std::string& targetFolder,
                              SaveMode mode, char decimalMark);

// A setting's value as the project file stores it under its key; nothing for a number that is
// no project setting.
std::optional<std::string> stored_cv_text(const Project& project, int cv, char decimalMark);

// The save operation: target checks, sound copy question, temporary file in the target folder
// renamed over the target. Returns true when the file was written.
bool save_project(Project& project, Session& session, const std::string& targetPath,
                  SaveMode mode = SaveMode::Interactive);

// Loads a project file into `project`. Returns false, with the project unchanged, when the file
// is not a project file (the user has been told). Without `checkSounds` the slots keep the sound
// files they name even when those are missing or unusable, so a check can name them.
bool load_project(Project& project, Session& session, const std::string& path,
                  bool checkSounds = true);
// The same for a file's bytes already read; `path` is the file they came from.
bool load_project_bytes(Project& project, Session& session, const std::string& path,
                        std::string_view bytes, bool checkSounds = true);

// Whether `path` names a project file of the older family (by its own extension only), and the
// path under which such a file is saved as a new one (other paths come back unchanged).
bool is_old_project_path(const std::string& path);
std::string project_path_for(const std::string& path);

// Validates every slot's WAV file and computes the slot data the file does not store. Returns
// false when a WAV file was refused; every slot is checked all the same. Any slot whose file cannot
// be used (missing, refused, beyond the card size) sets `session.ops.soundCheckFailed`.
bool check_sound_files(Project& project, Session& session);

// How the sound list records a WAV file's modification time. The next card write or transfer
// compares it as text, so every program that writes a list must spell it alike: one fixed
// form, not the formats of whatever locale the window or the console runs in.
std::string file_time_text(std::time_t time);

}  // namespace sonarik
