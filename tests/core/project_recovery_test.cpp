// The offer at start-up: a restored copy is the changed project of its original file (a new
// project's copy stays without a file), a declined copy goes, and the recent files stay as
// they were.
#include "core/project_recovery.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_io.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TempFolder;
using testing::TestSession;

// Leaves the copy of a project with `notes` at `originalPath`, as a run killed after editing.
void leave_copy_of_killed_run(const std::string& folder, const std::string& originalPath,
                              const std::string& notes) {
  Project project = testing::new_project();
  project.notes = notes;
  project.filePath = originalPath;
  project.projectFolder = originalPath.empty() ? "" : "/p/";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* store = new RecoveryStore(folder);
    store->keep(recovery_copy_bytes(project, ','), originalPath);
    store->wait_until_written();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
}

TEST(ProjectRecovery, RestoreOrDecline) {
  struct Case {
    std::string originalPath;
    Answer answer;
  };
  for (const Case& c : {Case{"/p/truck.qtx", Answer::Yes}, Case{"", Answer::Yes},
                        Case{"/p/truck.qtx", Answer::No}}) {
    SCOPED_TRACE(c.originalPath + (c.answer == Answer::Yes ? " restored" : " declined"));
    TempFolder state;
    leave_copy_of_killed_run(state.path(), c.originalPath, "line 1\r\nline 2");
    TestSession t;
    t.settings.recentFiles[0] = "/q/other.qtx";
    t.host.answers = {c.answer};
    Project project = testing::new_project();
    RecoveryStore store(state.path());

    const bool restored = offer_recovery(project, t.session, store);
    ASSERT_EQ(t.host.messages.size(), 1u);
    const std::string name = c.originalPath.empty() ? "<1875>" : "truck.qtx";
    EXPECT_EQ(t.host.messages[0].text.rfind("<1871>" + name + "<1872>", 0), 0u);
    EXPECT_EQ(restored, c.answer == Answer::Yes);
    EXPECT_EQ(project.changed, restored);
    EXPECT_EQ(project.notes, restored ? "line 1\r\nline 2" : "");
    if (restored) {
      EXPECT_EQ(project.filePath, c.originalPath);
    }
    EXPECT_EQ(t.settings.recentFiles[0], "/q/other.qtx");
    store.wait_until_written();
    // Only this run's copy can be left: the offered one is gone either way.
    RecoveryStore next(state.path());
    EXPECT_TRUE(next.left_by_ended_runs().empty());
    std::string kept;
    EXPECT_EQ(read_file_bytes(store.copy_path(), kept), restored);
  }
}

TEST(ProjectRecovery, QuestionNamesTheTimeOfTodayAndTheDayOfAnEarlierCopy) {
  TestSession t;
  RecoveredCopy copy;
  copy.originalPath = "/p/truck.qtx";
  std::tm noon{};
  noon.tm_year = 126, noon.tm_mon = 11, noon.tm_mday = 13, noon.tm_hour = 14, noon.tm_min = 32;
  noon.tm_isdst = -1;
  copy.keptAt = std::mktime(&noon);
  EXPECT_EQ(recovery_question(t.session, copy, copy.keptAt + 3600),
            "<1871>truck.qtx<1872>14:32<1873>");
  EXPECT_EQ(recovery_question(t.session, copy, copy.keptAt + 86400 * 2),
            "<1871>truck.qtx<1872>2026-12-13 14:32<1873>");
}

}  // namespace
}  // namespace sonarik
