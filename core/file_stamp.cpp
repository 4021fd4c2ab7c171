#include "core/file_stamp.h"

#include <sys/stat.h>

#include "core/file_io.h"

namespace sonarik {

uint64_t content_hash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

FileStamp stamp_file(const std::string& path) {
  FileStamp stamp;
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
  std::string bytes;
  if (!read_file_bytes(path, bytes)) return stamp;
  stamp.exists = true;
  stamp.size = bytes.size();
  stamp.modifiedNs = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  stamp.hash = content_hash(bytes);
  return stamp;
}

bool content_changed(const FileStamp& known, const FileStamp& now) {
  if (!now.exists) return false;
  return !known.exists || known.size != now.size || known.hash != now.hash;
}

}  // namespace sonarik
