#include "sdcard/card_backup.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "core/file_batch.h"
#include "core/file_failure.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "sdcard/sound_list.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

// A project never saved has no name of its own yet.
constexpr const char* kUnnamedProject = "projekt.qtx";

bool fail(Session& session, const std::error_code& error) {
  report_file_failure(session, error);
  session.host.set_status({});
  return false;
}

// The lines the last backup recorded. They are kept apart from the slots' own card lines, which
// describe the sound set in the card root, not the backup.
std::vector<std::string> backup_list(const std::string& folder) {
  std::string text;
  std::vector<std::string> lines;
  if (read_file_bytes(folder + kSoundListName, text)) lines = sound_list_lines(text);
  lines.resize(kSlotCount);
  return lines;
}

// The name each slot's sound has in the backup folder: its own name, unless a sound from another
// place already took it, so every slot keeps its own samples. The same project always gives the
// same names, so an unchanged sound is not copied again.
std::vector<std::string> backup_names(const Project& project) {
  std::map<std::string, std::string> nameOf;  // source path -> name in the backup
  std::set<std::string> taken;
  std::vector<std::string> names(kSlotCount);
  for (int n = 1; n <= kSlotCount; ++n) {
    const SoundSlot& slot = project.slot(n);
    if (!slot.in_use()) continue;
    auto [entry, fresh] = nameOf.try_emplace(native_path(slot.fileName));
    if (fresh) {
      const std::string own = file_name_part(entry->first);
      std::string name = own;
      for (int variant = 2; taken.contains(name); ++variant)
        name = numbered_file_name(own, variant);
      taken.insert(name);
      entry->second = name;
    }
    names[n - 1] = entry->second;
  }
  return names;
}

std::error_code copy_changed_sounds(const Project& project, Session& session,
                                    const std::string& folder,
                                    const std::vector<std::string>& names) {
  const std::vector<std::string> recorded = backup_list(folder);
  session.ops.progressState = 302;
  // Each copy replaces an older one of its name only once it is whole and on the card, so a
  // killed run or a pulled card never leaves a cut sound in the backup nor loses the old one.
  FileBatch copies;
  std::set<std::string> copied;
  for (int n = 1; n <= kSlotCount; ++n) {
    session.host.pump();
    const SoundSlot& slot = project.slot(n);
    if (!slot.in_use() || sound_list_line(slot) == recorded[n - 1]) continue;
    // Slots sharing a sound share its copy.
    if (!copied.insert(names[n - 1]).second) continue;
    if (std::error_code error =
            copies.stage_copy(folder + names[n - 1], native_path(slot.fileName)))
      return error;
  }
  return copies.commit();
}

// Old project files of the older family would be taken for the backup by mistake.
void remove_old_project_files(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (entry.path().extension() == ".plw") fs::remove(entry.path(), ignored);
  }
}

}  // namespace

bool backup_to_card(Project& project, Session& session, const std::string& cardRoot) {
  OperationContext& ops = session.ops;
  const std::string folder =
      with_trailing_separator(cardRoot) + kCardBackupFolder + kNativeSeparator;
  ops.progressState = 300;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail(session, error);
  ops.progressState = 301;
  const std::vector<std::string> names = backup_names(project);
  if ((error = copy_changed_sounds(project, session, folder, names))) return fail(session, error);
  ops.progressState = 303;
  if ((error = write_file_if_changed(folder + kSoundListName, sound_list_text(project))))
    return fail(session, error);
  ops.progressState = 304;
  remove_old_project_files(folder);
  const std::string name =
      project.filePath.empty() ? kUnnamedProject : file_name_part(project.filePath);
  // The backup's project file names each sound as the backup holds it.
  Project backup = project;
  for (int n = 1; n <= kSlotCount; ++n)
    if (backup.slot(n).in_use()) backup.slot(n).fileName = folder + names[n - 1];
  if (!save_project(backup, session, folder + name, SaveMode::Backup)) return false;
  ops.progressState = 305;
  return true;
}

}  // namespace sonarik
