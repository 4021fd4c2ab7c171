// What counts as another program's change of the project file: other bytes, even of the same
// size and within the same second; a touch or a removal does not.
#include "core/disk_change.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>

#include "core/project_io.h"
#include "core/writer_lock.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TempFolder;

TEST(DiskChange, OnlyOtherContentIsAChange) {
  TempFolder folder;
  const std::string path = folder.file("p.qtx");
  folder.write("p.qtx", "CV213=5.5");
  const FileStamp known = stamp_file(path);
  ASSERT_TRUE(known.exists);

  ::utime(path.c_str(), nullptr);  // touched: same bytes, new time
  EXPECT_FALSE(content_changed(known, stamp_file(path)));

  folder.write("p.qtx", "CV213=7.5");  // same size
  FileStamp now = stamp_file(path);
  now.modifiedNs = known.modifiedNs;  // as within the time's resolution
  EXPECT_TRUE(content_changed(known, now));

  std::filesystem::remove(path);
  EXPECT_FALSE(content_changed(known, stamp_file(path)));
  // A file that appears where there was none is a change.
  folder.write("p.qtx", "x");
  EXPECT_TRUE(content_changed(stamp_file(folder.file("none")), stamp_file(path)));
}

// The save holds the writers' lock from its look at the file to the rename: while a script holds
// it, the window saves nothing and says so, rather than writing past the script.
TEST(DiskChange, ASaveThatCannotGetTheWritersLockSavesNothing) {
  TempFolder folder;
  testing::TestSession t;
  Project project = testing::new_project();
  ASSERT_TRUE(save_project(project, t.session, folder.file("p.qtx")));
  const std::string before = folder.read("p.qtx");
  FileStamp known = stamp_file(project.filePath);
  project.notes = "mine";
  const WriterLock script(project.filePath);
  ASSERT_TRUE(script.held());
  EXPECT_FALSE(save_checked(project, t.session, known));
  ASSERT_EQ(t.host.messages.size(), 1u);
  EXPECT_EQ(t.host.messages[0].text, "p.qtx<1890>");
  EXPECT_EQ(folder.read("p.qtx"), before);
}

}  // namespace
}  // namespace sonarik
