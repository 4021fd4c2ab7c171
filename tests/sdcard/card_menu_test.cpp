// The drive menu's entries and the card sizes the SD area shows.
#include <gtest/gtest.h>

#include <map>

#include "core/card_size.h"
#include "sdcard/drive_info.h"
#include "sdcard/drive_menu.h"

namespace sonarik {
namespace {

TEST(CardSize, RoundsToTheSizeCardsAreSoldAs) {
  struct Case {
    double bytes;
    int gb;
  };
  for (const Case& c :
       {Case{15'523'000'000, 16}, Case{31'900'000'000, 32}, Case{35'000'000'000, 64},
        Case{1'000'000'000, 1}, Case{2'000'000'000, 2}, Case{3'900'000'000, 4},
        Case{7'600'000'000, 8}, Case{10'000'000'000, 10}, Case{18'000'000'000, 18},
        Case{62'000'000'000, 64}, Case{100'000'000'000, 100}, Case{0, 0}})
    EXPECT_EQ(card_size_gb(c.bytes), c.gb) << c.bytes;
}

TEST(DriveMenu, OffersRemovableDrivesExceptTheUsbStick) {
  const std::map<std::string, DriveInfo> drives = {
      {"E", {true, "QTX-1", 15'523'000'000, "vfat", "/dev/sdb1"}},
      {"F", {true, "USB-STICK", 8'000'000'000, "vfat", "/dev/sdc1"}},
      {"G", {false, "DATA", 500'000'000'000, "ext4", "/dev/sda2"}},
      {"/media/card", {true, "", 31'900'000'000, "vfat", "/dev/mmcblk0p1"}},
  };
  const DriveProbe probe = [&](const std::string& root) { return drives.at(root); };
  const auto entries = drive_menu_entries({"E", "F", "G", "/media/card"}, "/media/card", probe);
  struct Expected {
    const char* caption;
    bool enabled;
    bool checked;
  };
  const Expected expected[] = {{"E: [QTX-1] (16.0 GB)", true, false},
                               {"F:", false, false},
                               {"G:", false, false},
                               {"/media/card [] (33.0 GB)", true, true}};
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].caption, expected[i].caption);
    EXPECT_EQ(entries[i].enabled, expected[i].enabled) << i;
    EXPECT_EQ(entries[i].checked, expected[i].checked) << i;
  }
}

TEST(DriveMenu, ShowsTheChosenDriveWhenItIsMissing) {
  const DriveProbe probe = [](const std::string&) { return DriveInfo{}; };
  const auto entries = drive_menu_entries({}, "/media/gone", probe);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].caption, "/media/gone");
  EXPECT_FALSE(entries[0].enabled);
  EXPECT_TRUE(entries[0].checked);
}

TEST(DriveInfo, TypeNamesAndPresence) {
  struct Case {
    DriveInfo info;
    const char* type;
    bool present;
  };
  for (const Case& c :
       {Case{{true, "", 1e9, "", ""}, "Removable", true},
        Case{{true, "", 0, "", ""}, "Removable", false},
        Case{{false, "", 1e9, "", ""}, "Fixed", false}, Case{{}, "Missing", false}}) {
    EXPECT_EQ(drive_type_name(c.info), c.type);
    EXPECT_EQ(card_present(c.info), c.present) << c.type;
  }
}

}  // namespace
}  // namespace sonarik
