// Replacing many files at once with as little waiting for the disk as safety allows.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sonarik {

// Each file of the batch is written under a temporary name beside its target; at commit all of
// them are flushed to the disk together (a batch of many files flushes the file system that holds
// them, the card, at once), only then renamed over their targets, and each folder
// is flushed once. A killed run or a pulled card thus leaves every target with its old or its new
// content, never a torn one, while the disk is waited for once per batch instead of twice per
// file. Files not committed are removed with the batch, and their targets keep what they held.
class FileBatch {
 public:
  // Writes the new content into the temporary's descriptor.
  using Writer = std::function<std::error_code(int fd)>;

  FileBatch() = default;
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;
  ~FileBatch();

  // Stages new content for `path`. When the disk is full (or the process out of descriptors),
  // the files staged so far are committed first (the space of the files they replace is then
  // free) and the writer runs once more, so a nearly full card takes the batch as it took one
  // file at a time. A failed writer leaves nothing staged for `path`.
  std::error_code stage(const std::string& path, const Writer& writer);
  // Stages `bytes` for `path`, unless the file already holds exactly these bytes.
  std::error_code stage_bytes(const std::string& path, std::string_view bytes);
  // Stages a copy of the regular file `source`.
  std::error_code stage_copy(const std::string& path, const std::string& source);

  // Flushes, renames and syncs as described above. On failure nothing more is renamed and the
  // remaining temporaries are removed. The batch is empty afterwards either way.
  std::error_code commit();

 private:
  struct Staged {
    int fd;
    std::string temporary;
    std::string target;
  };

  std::error_code stage_once(const std::string& path, const Writer& writer);
  std::error_code flush() const;
  void discard();

  std::vector<Staged> staged_;
  // Folders whose leftovers of killed runs were already cleared by this batch.
  std::set<std::string> cleaned_;
};

// Writes all of `bytes` to `fd`.
std::error_code write_all_to(int fd, std::string_view bytes);

// Replaces `path` with `bytes` like write_file_atomically, but leaves a file that already holds
// exactly these bytes alone: an unchanged card write then waits for no disk at all.
std::error_code write_file_if_changed(const std::string& path, std::string_view bytes);

}  // namespace sonarik
