// What is known of one version of a file, so that another program's change of it is seen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace sonarik
