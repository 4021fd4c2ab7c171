// Unsaved work of the window, kept in the user's state folder so that a crash, a power cut or a
// killed desktop session loses no edit. Each running window marks its run with a locked file;
// a copy whose run holds no lock any more was left by a run that did not end normally.
#pragma once

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/file_stamp.h"

namespace sonarik {

// A copy left behind by a run that ended without cleaning up.
struct RecoveredCopy {
  std::string copyPath;
  std::string markerPath;
  std::string originalPath;  // the project file the copy belongs to; empty for a new project
  // The original file as the edits started from it (size and content hash), when known: a
  // change of that file since then is another program's, to be asked about before a save.
  std::optional<FileStamp> base;
  std::time_t keptAt = 0;
  std::string bytes;  // the project file's bytes, exactly as a save writes them
};

class RecoveryStore {
 public:
  // Marks this run as active in `folder` (made when missing). Without a usable folder the store
  // keeps nothing; active() says so.
  explicit RecoveryStore(std::string folder);
  // Waits for the last write; the copy and the marker stay unless end_normally() ran, so that
  // an abnormal end still leaves them to be offered.
  ~RecoveryStore();
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  bool active() const { return markerFd_ >= 0; }

  // Copies that runs which did not end normally left in the folder, the newest first. Runs
  // still going hold their markers and are passed over.
  std::vector<RecoveredCopy> left_by_ended_runs() const;

  // Replaces this run's copy with `bytes` of the project at `originalPath`, whose file was `base`
  // when the edits started. The write happens on a worker thread, atomically; only the latest
  // request of a burst is written.
  void keep(std::string bytes, std::string originalPath,
            const std::optional<FileStamp>& base = std::nullopt);
  // Removes this run's copy (after a save, a new or opened project, or a declined restore).
  void discard();
  // Blocks until every request so far is on the disk.
  void wait_until_written();
  // A normal end: the copy and the marker go.
  void end_normally();

  const std::string& copy_path() const { return copyPath_; }

 private:
  enum class Request { None, Write, Remove };
  void work();

  std::string folder_;
  std::string markerPath_;
  std::string copyPath_;
  int markerFd_ = -1;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  Request pending_ = Request::None;
  std::string pendingBytes_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

// Removes a copy that was restored or declined, with its marker.
void forget_recovered_copy(const RecoveredCopy& copy);

// The file that holds a copy: a header (time kept, the original file's base, original path) and
// the project's bytes, in one file so that one atomic rename replaces both together. Copies of
// the first form, without the base, are still read.
std::string recovery_file_bytes(std::time_t keptAt, const std::string& originalPath,
                                const std::string& projectBytes,
                                const std::optional<FileStamp>& base = std::nullopt);
std::optional<RecoveredCopy> parse_recovery_file(const std::string& fileBytes);

}  // namespace sonarik
