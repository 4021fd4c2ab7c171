// Whether the open project's file was changed by another program since the window opened or
// saved it, and what the user wants done about it. Another program's save, or a `set` from a
// script, must never be overwritten silently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

// What is known of a file at one moment: its size, its modification time and a hash of its
// content, so that a change of the same size within the time's resolution is still seen.
struct FileStamp {
  bool exists = false;
  uintmax_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t hash = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_file(const std::string& path);

// A hash (FNV-1a) of `bytes`: enough to tell two versions of one file, or two paths, apart.
uint64_t content_hash(std::string_view bytes);

// True when the content differs from `known`: another size or another hash, or a file that
// appeared. A file that was only touched (same bytes) or removed is no change to ask about:
// reloading it would show nothing new, and a save simply writes it again.
bool content_changed(const FileStamp& known, const FileStamp& now);

enum class DiskChangeChoice { KeepMine, Reload, SaveMineAs };

// Asked when another program changed the project's file: without unsaved edits, reload or
// not; with them, reload (losing them), keep them, or save them under another name.
DiskChangeChoice ask_about_changed_file(const Project& project, Session& session);

// Asked before a save over the project's own file: true when the file is as it was when it was
// opened or last saved, or when the user agrees to replace the other program's change.
bool confirm_save_over_changed_file(const Project& project, Session& session,
                                    const FileStamp& known);

}  // namespace sonarik
