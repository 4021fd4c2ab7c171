// Replacing a file so that readers see either the old or the new content, never a mix.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <system_error>

namespace sonarik {

// Writes `bytes` to a new temporary file in the target's folder (a unique name, so two running
// programs never share one), flushes it to the disk, renames it over `path` and flushes the
// folder (a FileBatch of one file, core/file_batch.h), so the new name survives a power cut. The
// file keeps the permissions of the file it replaces. A target that is a symbolic link is written
// through: the link stays and its target gets the new content. Temporaries of ours that killed runs
// left in the folder are removed first (see create_temporary_beside). On failure the old file stays
// and no temporary is left.
// Only a regular file is replaced, and only when the user may write it: a device, a pipe, a
// folder, a loop of links or a write-protected file is refused before anything is written.
std::error_code write_file_atomically(const std::string& path, std::string_view bytes);

// The permissions a new file gets: what the user's umask leaves of read and write for all, as
// with any program that creates files. Temporaries start private and get these at the end.
mode_t new_file_mode();

// Why the existing `path` must not be replaced (see write_file_atomically), or no error.
std::error_code refusal_to_replace(const std::string& path);

// The error for a target that exists but is no regular file.
std::error_code not_a_regular_file();

// Whether a new file can be made in `folder` (ending in a separator): a temporary file of a name
// no user file has is created and removed again. The error says why not.
std::error_code probe_folder_writable(const std::string& folder);

// Opens a new temporary file beside `path` for writing (mode 0600) and returns its descriptor,
// or -1 with errno set; `name` receives its path. The descriptor holds a lock on the file until
// it is closed: rename the file before closing it. Temporaries that killed runs left in the
// folder are removed first, so they never pile up: today's when no writer holds their lock,
// those of older namings when they are an hour old; nothing else is touched. Clearing reads the
// whole folder, so a writer of many files into one folder clears it for the first only
// (`clearLeftovers` false for the others).
int create_temporary_beside(const std::string& path, std::string& name, bool clearLeftovers = true);

// Flushes a folder's entries (a rename or a new name) to the disk.
void sync_folder(const std::string& folder);

}  // namespace sonarik
