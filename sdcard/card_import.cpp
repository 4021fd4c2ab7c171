#include "sdcard/card_import.h"

#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

#include "core/atomic_file.h"
#include "core/file_failure.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/project_commands.h"
#include "core/project_io.h"
#include "core/replacement_question.h"
#include "core/text.h"
#include "sdcard/sound_list.h"

namespace sonarik {
namespace {

constexpr const char* kCardBackupName = "projekt.bak";

void put_le(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string slot_section(int n) {
  return "SOUND" + zero_pad(n, 3);
}

// The name a slot's WAV file gets in the target folder. A name from the card is only its name
// part, so a backup cannot make the import write outside the chosen folder; a name that is no
// file name at all, or the new project file's own name, gives none. The import never replaces a
// file: a name already in the folder or another slot's gets a free variant, so the user's own
// sounds and files stay and every slot keeps its own samples.
std::string wav_name(const std::string& stored, const std::string& path,
                     std::set<std::string>& taken) {
  const std::string name = file_name_part(stored);
  if (name.empty() || name == "." || name == ".." || name == file_name_part(path)) return {};
  const std::string free = free_file_name(folder_part(path), name, taken);
  taken.insert(free);
  return free;
}

// Reads the card's backup; shows the refusal when it is missing or not a file of this program.
std::optional<IniFile> card_backup(Session& s, const std::string& cardRoot) {
  std::string bytes;
  if (!read_file_bytes(with_trailing_separator(cardRoot) + kCardBackupName, bytes)) {
    s.host.message(MessageIcon::Critical, "", s.text(704) + "!");
    return std::nullopt;
  }
  IniFile backup = IniFile::from_bytes(bytes);
  // The older product family's backups hold settings this program would misread.
  if (!istarts_with(backup.value("SOUNDMODUL", "VERSION", kProfileValueLimit), "QTX-1 ")) {
    s.host.message(MessageIcon::Critical, "", s.text(704) + "!");
    s.host.set_status(s.text(704) + ".");
    return std::nullopt;
  }
  return backup;
}

std::optional<std::string> chosen_target(Session& s, const std::optional<std::string>& target) {
  if (target) return target->empty() ? std::nullopt : target;
  std::optional<std::string> chosen =
      s.host.choose_save_file({s.settings.projectDir, "qtx", s.text(279), ""});
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen;
}

// The new project file must describe the sounds the import writes beside it: each is named by
// its WAV file there, and its volume is 100 because the card's samples already carry the old
// volume. Left at the old value, the volume would be applied a second time whenever the file is
// opened again.
void adapt_to_imported_sounds(IniFile& backup, const std::string& path) {
  std::set<std::string> taken{file_name_part(path)};
  for (int n = 1; n <= kSlotCount; ++n) {
    const std::string section = slot_section(n);
    const std::string stored = backup.value(section, "FILENAME");
    if (!stored.empty()) backup.set(section, "FILENAME", wav_name(stored, path, taken));
    if (backup.has_key(section, "VOLUME")) backup.set(section, "VOLUME", "100");
  }
}

// Writes the slot's WAV file from its raw file. A slot without a raw file on the card is left
// out: opening a missing file must not create one on the card.
std::error_code write_slot_wav(const std::string& cardRoot, const std::string& wavPath, int n,
                               std::vector<std::string>& written) {
  const std::string raw = with_trailing_separator(cardRoot) + raw_file_name(n);
  std::error_code error;
  if (!std::filesystem::exists(raw, error)) return error;
  std::string samples;
  if (!read_file_bytes(raw, samples)) return std::make_error_code(std::errc::io_error);
  if (samples.size() > std::numeric_limits<uint32_t>::max() - (kWavHeaderSize - 8))
    return std::make_error_code(std::errc::file_too_large);
  error = write_file_atomically(wavPath,
                                raw_wav_header(static_cast<uint32_t>(samples.size())) + samples);
  if (!error) written.push_back(wavPath);
  return error;
}

// The sounds first, the project file last: a project file is only there when its sounds are.
std::error_code write_import(Session& s, const IniFile& project, const std::string& cardRoot,
                             const std::string& path, std::vector<std::string>& written) {
  for (int n = 1; n <= kSlotCount; ++n) {
    const std::string name = project.value(slot_section(n), "FILENAME");
    if (!name.empty())
      if (std::error_code error = write_slot_wav(cardRoot, folder_part(path) + name, n, written))
        return error;
    s.host.pump();
  }
  std::error_code error = write_file_atomically(path, project.bytes());
  if (!error) written.push_back(path);
  return error;
}

}  // namespace

std::string raw_wav_header(uint32_t rawLength) {
  std::string h;
  h.reserve(kWavHeaderSize);
  h += "RIFF";
  put_le(h, rawLength + 36, 4);
  h += "WAVEfmt ";
  put_le(h, 16, 4);
  put_le(h, 1, 2);  // PCM
  put_le(h, 1, 2);  // mono
  put_le(h, 44100, 4);
  put_le(h, 88200, 4);
  put_le(h, 2, 2);
  put_le(h, 16, 2);
  h += "data";
  put_le(h, rawLength, 4);
  return h;
}

bool import_from_card(Project& project, Session& session, const std::string& cardRoot,
                      const std::optional<std::string>& target) {
  std::optional<IniFile> backup = card_backup(session, cardRoot);
  if (!backup) return false;
  const std::optional<std::string> chosen = chosen_target(session, target);
  if (!chosen) return false;
  const std::string path = native_path(*chosen);
  if (is_protected_target(session, path)) {
    warn_folder_refused(session, folder_part(path));
    return false;
  }
  // The save dialog has asked about an existing file already; a target given by the caller has
  // not been asked about.
  if (target && !replacement_agreed(session, path)) return false;
  Host& host = session.host;
  host.set_busy(true);
  host.set_status(session.text(703));
  adapt_to_imported_sounds(*backup, path);
  // A failed import takes back what it wrote (only new files; nothing existing was replaced
  // except a project file the user agreed to replace), so no half project is left behind.
  std::vector<std::string> written;
  if (const std::error_code error = write_import(session, *backup, cardRoot, path, written)) {
    for (const std::string& file : written) {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
    host.set_busy(false);
    host.set_status(session.text(704));
    report_file_failure(session, error);
    return false;
  }
  host.set_busy(false);
  // The volumes are already in the samples; the loader also puts those of slots the file did
  // not describe to 100.
  project.importVolumeReset = true;
  const bool loaded = load_project(project, session, path);
  project.importVolumeReset = false;
  if (loaded) host.set_status(session.text(705));
  return loaded;
}

}  // namespace sonarik
