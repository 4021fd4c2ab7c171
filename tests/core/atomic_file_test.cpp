// Leftovers of a killed save are cleared by the next save into the folder: only names of our own
// patterns, only when no live writer holds them, never a user's file.
#include "core/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

enum class Holder { Nobody, LiveWriter };

struct LeftoverCase {
  const char* name;
  int ageMinutes;
  Holder holder;
  bool removed;
};

constexpr int kHours2 = 120;

const LeftoverCase kLeftovers[] = {
    // Today's temporaries carry a lock while their writer lives: a killed one has none.
    {".p.qtx.sonarik-Ab12Cd", 0, Holder::Nobody, true},
    {".p.qtx.sonarik-Ab12Cd", 0, Holder::LiveWriter, false},
    {".q.qtx.sonarik-Ab12Cd", 0, Holder::Nobody, true},
    {".sonarik-probe.sonarik-Zz09aa", 0, Holder::Nobody, true},
    // Older releases took no lock: theirs go only when old.
    {".p.qtx.Ab12Cd", kHours2, Holder::Nobody, true},
    {".p.qtx.Ab12Cd", 0, Holder::Nobody, false},
    {"p.qtx.0badf00d.part", kHours2, Holder::Nobody, true},
    {".sonarik-probe-Ab12Cd", kHours2, Holder::Nobody, true},
    {".sonarik-conversion-Ab12Cd", kHours2, Holder::Nobody, true},
    // Near misses are a user's files, however old.
    {".q.qtx.Ab12Cd", kHours2, Holder::Nobody, false},
    {".p.qtx.Ab12C", kHours2, Holder::Nobody, false},
    {".p.qtx.Ab-2Cd", kHours2, Holder::Nobody, false},
    {".p.qtx.keep", kHours2, Holder::Nobody, false},
    {"p.qtx.0BADF00D.part", kHours2, Holder::Nobody, false},
    {"p.qtx.0badf00d", kHours2, Holder::Nobody, false},
    {".p.qtx.sonarik-Ab12Cd.bak", kHours2, Holder::Nobody, false},
    {"p.qtx.sonarik-Ab12Cd", kHours2, Holder::Nobody, false},
};

void age_file(const std::string& path, int minutes) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
}

TEST(AtomicFile, TheNextSaveClearsOnlyAbandonedTemporariesOfOurs) {
  for (const LeftoverCase& c : kLeftovers) {
    SCOPED_TRACE(std::string(c.name) + (c.holder == Holder::LiveWriter ? " (held)" : ""));
    TempFolder w;
    w.write("p.qtx", "old");
    w.write(c.name, "leftover");
    age_file(w.file(c.name), c.ageMinutes);
    int held = -1;
    if (c.holder == Holder::LiveWriter) {
      held = ::open(w.file(c.name).c_str(), O_RDONLY);
      ASSERT_EQ(::flock(held, LOCK_EX), 0);
    }
    ASSERT_FALSE(write_file_atomically(w.file("p.qtx"), "new"));
    EXPECT_EQ(w.read("p.qtx"), "new");
    EXPECT_EQ(w.exists(c.name), !c.removed);
    if (held >= 0) ::close(held);
  }
}

TEST(AtomicFile, LookalikesThatAreNoFilesStayAndNothingOfOursIsLeft) {
  TempFolder w;
  w.write("mine.txt", "the user's");
  fs::create_directory(w.file(".p.qtx.sonarik-Dir123"));
  fs::create_symlink(w.file("mine.txt"), w.file(".p.qtx.sonarik-Lnk123"));
  ASSERT_EQ(::mkfifo(w.file(".p.qtx.sonarik-Fifo12").c_str(), 0600), 0);
  // A pipe is neither opened for a lock nor waited on.
  ASSERT_FALSE(write_file_atomically(w.file("p.qtx"), "new"));
  ASSERT_FALSE(probe_folder_writable(w.path()));
  for (const char* name : {".p.qtx.sonarik-Dir123", ".p.qtx.sonarik-Lnk123",
                           ".p.qtx.sonarik-Fifo12", "mine.txt", "p.qtx"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(w.file(name)))) << name;
  EXPECT_EQ(w.read("mine.txt"), "the user's");
  // The save and the probe left no temporary of their own.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(w.path())) ++entries;
  EXPECT_EQ(entries, 5u) << w.listing();
}

}  // namespace
}  // namespace sonarik
