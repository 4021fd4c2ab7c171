// Files replaced together: each target holds its old content until the commit and its new content
// after it, and nothing of the batch is left behind either way.
#include "core/file_batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

size_t entries(const TempFolder& w) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(w.path())) ++n;
  return n;
}

size_t open_descriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

ino_t inode(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

TEST(FileBatch, TargetsChangeOnlyAtTheCommitAndAnUncommittedBatchLeavesThemAlone) {
  TempFolder w;
  w.write("a.raw", "old a");
  w.write("source.wav", "the sound");
  {
    FileBatch batch;
    ASSERT_FALSE(batch.stage_bytes(w.file("a.raw"), "new a"));
    ASSERT_FALSE(batch.stage_copy(w.file("b.wav"), w.file("source.wav")));
    EXPECT_EQ(w.read("a.raw"), "old a");
    EXPECT_FALSE(w.exists("b.wav"));
  }  // dropped, as when a later step fails
  EXPECT_EQ(w.read("a.raw"), "old a");
  EXPECT_EQ(entries(w), 2u) << w.listing();

  const size_t descriptors = open_descriptors();
  FileBatch batch;
  ASSERT_FALSE(batch.stage_bytes(w.file("a.raw"), "new a"));
  ASSERT_FALSE(batch.stage_copy(w.file("b.wav"), w.file("source.wav")));
  ASSERT_FALSE(batch.commit());
  EXPECT_EQ(w.read("a.raw"), "new a");
  EXPECT_EQ(w.read("b.wav"), "the sound");
  EXPECT_EQ(entries(w), 3u) << w.listing();
  EXPECT_EQ(open_descriptors(), descriptors);
}

TEST(FileBatch, AFileThatHoldsItsNewBytesIsNotWrittenAgain) {
  TempFolder w;
  w.write("config.cfg", "same");
  const ino_t before = inode(w.file("config.cfg"));
  ASSERT_FALSE(write_file_if_changed(w.file("config.cfg"), "same"));
  EXPECT_EQ(inode(w.file("config.cfg")), before);
  ASSERT_FALSE(write_file_if_changed(w.file("config.cfg"), "other"));
  EXPECT_EQ(w.read("config.cfg"), "other");
}

// A full disk: what was staged is committed, freeing the space of the files it replaces, and the
// file that did not fit is written once more.
TEST(FileBatch, AFullDiskCommitsWhatIsStagedAndTriesTheFileAgain) {
  TempFolder w;
  FileBatch batch;
  ASSERT_FALSE(batch.stage_bytes(w.file("001.raw"), "one"));
  int calls = 0;
  const std::error_code error = batch.stage(w.file("002.raw"), [&](int fd) {
    if (++calls == 1) return std::make_error_code(std::errc::no_space_on_device);
    return write_all_to(fd, "two");
  });
  ASSERT_FALSE(error);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(w.read("001.raw"), "one");
  ASSERT_FALSE(batch.commit());
  EXPECT_EQ(w.read("002.raw"), "two");
  EXPECT_EQ(entries(w), 2u) << w.listing();
}

TEST(FileBatch, ACopyOfSomethingThatIsNoFileFailsWithoutWaiting) {
  TempFolder w;
  ASSERT_EQ(::mkfifo(w.file("pipe.wav").c_str(), 0600), 0);
  FileBatch batch;
  EXPECT_TRUE(batch.stage_copy(w.file("copy.wav"), w.file("pipe.wav")));
  EXPECT_TRUE(batch.stage_copy(w.file("copy.wav"), w.file("missing.wav")));
  ASSERT_FALSE(batch.commit());
  EXPECT_EQ(entries(w), 1u) << w.listing();
}

}  // namespace
}  // namespace sonarik
