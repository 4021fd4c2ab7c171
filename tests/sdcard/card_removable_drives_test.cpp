// The platform's drive queries, the card tools' refusals on what is not a removable drive, and
// formatting and labelling run for real on a FAT image file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_io.h"
#include "platform/removable_drives.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

TEST(RemovableDrives, AFolderThatIsNoMountPointIsNoCard) {
  testing::TestSession ts;
  for (const std::string& root : {ts.programFolder.path(), std::string("/"), std::string()}) {
    EXPECT_FALSE(card_present(read_drive_info(root))) << root;
    for (const std::string& r : removable_drive_roots()) EXPECT_NE(r, root);
  }
}

TEST(RemovableDrives, LabelAndFormatRefuseAFixedDriveWithoutAsking) {
  testing::TestSession ts;
  const std::string root = ts.programFolder.path();
  EXPECT_FALSE(set_card_label(ts.session, root, "QTX-1; rm -rf /"));
  EXPECT_FALSE(format_card(ts.session, "/"));
  ASSERT_EQ(ts.host.messages.size(), 2u);
  for (const auto& m : ts.host.messages) {
    EXPECT_EQ(m.buttons, MessageButtons::Ok);
    EXPECT_EQ(m.text.rfind("<1755>\n", 0), 0u) << m.text;
  }
}

// The volume label of a FAT12/16 file system, as its boot sector holds it.
std::string boot_sector_label(const std::string& image) {
  std::string bytes;
  EXPECT_TRUE(read_file_bytes(image, bytes));
  return bytes.size() > 54 ? bytes.substr(43, 11) : std::string();
}

TEST(RemovableDrives, FormatsAndLabelsAFatImage) {
  testing::TestSession ts;
  const std::string image = ts.programFolder.file("card.img");
  ts.programFolder.write("card.img", "");
  std::filesystem::resize_file(image, 8 * 1024 * 1024);
  ASSERT_TRUE(format_fat_volume(ts.session, image, "QTX-1")) << ts.host.messages.size();
  EXPECT_EQ(boot_sector_label(image), "QTX-1      ");
  ASSERT_TRUE(set_fat_label(ts.session, image, "TRUCK"));
  EXPECT_EQ(boot_sector_label(image), "TRUCK      ");
  EXPECT_TRUE(ts.host.messages.empty());
  // A device that is not there fails with the tools' own reasons, not silently.
  EXPECT_FALSE(format_fat_volume(ts.session, ts.programFolder.file("missing.img"), "QTX-1"));
  ASSERT_EQ(ts.host.messages.size(), 1u);
  EXPECT_NE(ts.host.messages[0].text.find("mkfs.vfat"), std::string::npos);
}

}  // namespace
}  // namespace sonarik
