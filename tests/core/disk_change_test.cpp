// What counts as another program's change of the project file: other bytes, even of the same
// size and within the same second; a touch or a removal does not.
#include "core/disk_change.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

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

}  // namespace
}  // namespace sonarik
