// The recovery copy: a run that ends abnormally leaves its latest copy to be offered, a run that
// is still going or ended normally leaves nothing to offer, and a damaged copy is never offered.
#include "core/recovery_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

TEST(RecoveryStore, CopyOfAKilledRunIsOfferedWithItsLatestBytes) {
  TempFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* store = new RecoveryStore(folder.path());  // never destroyed: the run dies
    store->keep("first edit", "/p/truck.qtx");
    store->keep("second\r\nedit", "/p/truck.qtx");
    store->wait_until_written();
    _exit(store->active() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  RecoveryStore next(folder.path());
  const auto found = next.left_by_ended_runs();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].bytes, "second\r\nedit");
  EXPECT_EQ(found[0].originalPath, "/p/truck.qtx");
  EXPECT_GT(found[0].keptAt, 0);

  forget_recovered_copy(found[0]);
  EXPECT_TRUE(next.left_by_ended_runs().empty());
}

TEST(RecoveryStore, RunningAndNormallyEndedRunsLeaveNothingToOffer) {
  TempFolder folder;
  RecoveryStore running(folder.path());
  running.keep("unsaved", "");
  running.wait_until_written();
  {
    RecoveryStore ended(folder.path());
    ended.keep("unsaved too", "/p/a.qtx");
    ended.wait_until_written();
    ended.end_normally();
  }
  RecoveryStore next(folder.path());
  EXPECT_TRUE(next.left_by_ended_runs().empty());

  // A save removes the running copy: a crash now has nothing to offer.
  running.discard();
  running.wait_until_written();
  EXPECT_FALSE(folder.exists(running.copy_path().substr(folder.path().size())));
}

TEST(RecoveryStore, DamagedCopiesAreRefused) {
  const std::string good = recovery_file_bytes(1700000000, "/p/ä b.qtx", "[x]\r\n");
  const auto parsed = parse_recovery_file(good);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->originalPath, "/p/ä b.qtx");
  EXPECT_EQ(parsed->bytes, "[x]\r\n");
  for (const std::string& bad : {std::string(), std::string("[x]\r\n"), good.substr(0, 20),
                                 recovery_file_bytes(1, "/p", "").replace(21, 1, "99"),
                                 std::string("sonarik-recovery 1\n-5\n0\n"),
                                 std::string("sonarik-recovery 2\n5\n12 xyz\n0\n")})
    EXPECT_FALSE(parse_recovery_file(bad)) << bad;
}

// The original file's version the edits started from travels with the copy; a copy of the
// first form, which has none, still reads.
TEST(RecoveryStore, TheBaseOfTheEditsTravelsWithTheCopy) {
  const FileStamp base{true, 1234, 99, 0xfedcba9876543210ull};
  const auto parsed = parse_recovery_file(recovery_file_bytes(5, "/p/a.qtx", "[x]\r\n", base));
  ASSERT_TRUE(parsed && parsed->base);
  EXPECT_EQ(parsed->base->size, 1234u);
  EXPECT_EQ(parsed->base->hash, 0xfedcba9876543210ull);
  EXPECT_EQ(parsed->bytes, "[x]\r\n");
  const auto first = parse_recovery_file("sonarik-recovery 1\n5\n8\n/p/a.qtx[x]\r\n");
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->base);
  EXPECT_EQ(first->originalPath, "/p/a.qtx");
  EXPECT_EQ(first->bytes, "[x]\r\n");
}

}  // namespace
}  // namespace sonarik
