// The writers' lock: processes that load, change and save one file one after the other lose no
// change, a holder that stays too long is reported, and no lock file outlives its holder.
#include "core/writer_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/file_io.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

// Load, change and save, as `set` does: the count is read, raised by one and written back.
int raise_count(const std::string& path) {
  const WriterLock lock(path);
  if (lock.error()) return 2;
  std::string text;
  read_file_bytes(path, text);
  return write_file_atomically(path, std::to_string(std::stoi(text) + 1)) ? 3 : 0;
}

TEST(WriterLock, ConcurrentWritersLoseNoChange) {
  TempFolder folder;
  folder.write("count.txt", "0");
  constexpr int kWriters = 24;
  std::vector<pid_t> children;
  for (int i = 0; i < kWriters; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(raise_count(folder.file("count.txt")));
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(folder.read("count.txt"), std::to_string(kWriters));
  EXPECT_FALSE(folder.exists(".count.txt.sonarik-lock"));
}

TEST(WriterLock, AHolderBeyondTheWaitIsReportedAndALeftoverFileIsNoHolder) {
  TempFolder folder;
  {
    const WriterLock first(folder.file("p.qtx"));
    ASSERT_TRUE(first.held());
    // Another spelling of the same file shares the lock.
    const WriterLock second(folder.path() + "/./p.qtx", std::chrono::milliseconds(30));
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.error(), std::errc::resource_unavailable_try_again);
  }
  // A holder killed before it could remove its file leaves the file but no lock on it.
  folder.write(".p.qtx.sonarik-lock", "");
  const WriterLock after(folder.file("p.qtx"), std::chrono::milliseconds(0));
  EXPECT_TRUE(after.held());
  EXPECT_FALSE(after.error());
}

}  // namespace
}  // namespace sonarik
