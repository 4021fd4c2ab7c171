// The platform's drive queries and the card tools' refusals on what is not a removable drive.
#include <gtest/gtest.h>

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
    EXPECT_NE(m.text.find("not a removable drive"), std::string::npos);
  }
}

}  // namespace
}  // namespace sonarik
