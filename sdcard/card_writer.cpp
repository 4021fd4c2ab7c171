#include "sdcard/card_writer.h"

#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "core/file_failure.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "sdcard/card_backup.h"
#include "sdcard/card_files.h"
#include "sdcard/sound_export.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

// A write-protected card is refused before anything is written, so it never ends up with half a
// project. A folder without any write permission counts as protected even for a user whom the
// system would let write (root).
std::error_code card_write_error(const std::string& root) {
  std::error_code error;
  const fs::perms perms = fs::status(root, error).permissions();
  if (error) return error;
  constexpr fs::perms anyWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((perms & anyWrite) == fs::perms::none)
    return std::make_error_code(std::errc::read_only_file_system);
  return probe_folder_writable(root);
}

bool refuse_without_card(Session& session) {
  session.host.message(MessageIcon::Critical, "", session.text(339));
  session.ops.transferFailed = true;
  return false;
}

// The check stands in for the first write to the card, config.cfg, and reports its state.
constexpr int kFirstCardWriteState = 33;

bool refuse_protected_card(Session& session, const std::error_code& error) {
  session.ops.progressState = kFirstCardWriteState;
  report_file_failure(session, error);
  session.ops.transferFailed = true;
  return false;
}

// The writing steps, in this order:
//  1. the images, plw.cfg and firmware.bin: the images are built first, so a project that cannot
//     be built touches nothing on the card;
//  2. the sound set (raw files, then sounds.cfg), so the card's list never names a missing file;
//  3. projekt.bak in the root, which the import reads together with the raw files; it is written
//     only once the raw files it relies on are there;
//  4. the backup folder;
//  5. the write counter, last, so that only a complete write is counted.
// A failed step has told the user; no later step runs, since each builds on the ones before.
CardCount write_steps(Project& project, Session& session, const CardTarget& card,
                      const std::string& root, bool& written) {
  written = false;
  if (!write_card_files(project, session, root, card.firmware)) return CardCount::Counted;
  const SoundExportResult sounds = export_sounds(project, session, root);
  if (!sounds.completed) return CardCount::Counted;
  // A sound the module cannot play was left as the card had it (and reported); the rest of the
  // card is written all the same, but the write as a whole did not succeed.
  const bool soundsSkipped = !sounds.skipped.empty();
  if (!save_project(project, session, root + kCardProjectName, SaveMode::Backup)) {
    session.ops.transferFailed = true;
    return CardCount::Counted;
  }
  if (!backup_to_card(project, session, root)) {
    session.ops.transferFailed = true;
    return CardCount::Counted;
  }
  written = !soundsSkipped;
  if (soundsSkipped) session.ops.transferFailed = true;
  return count_card_writes(session, root, card.format);
}

}  // namespace

bool write_project_to_card(Project& project, Session& session, const CardTarget& card) {
  session.ops.transferFailed = false;
  if (!card_present(card.drive)) return refuse_without_card(session);
  const std::string root = with_trailing_separator(card.root);
  if (const std::error_code error = card_write_error(root))
    return refuse_protected_card(session, error);
  bool written = false;
  // A format the user agreed to at the end empties the card just written; the project is written
  // once more so that the card the user takes out holds it.
  if (write_steps(project, session, card, root, written) != CardCount::Formatted) return written;
  if (card.probe && !card_present(card.probe(card.root))) return refuse_without_card(session);
  write_steps(project, session, card, root, written);
  return written;
}

}  // namespace sonarik
