#include "image/module_images.h"

#include <gtest/gtest.h>

#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

TEST(ModuleImages, NewProjectWritesTheThreeFiles) {
  testing::TestSession ts;
  testing::TempFolder out;
  Project p = testing::new_project();
  ASSERT_TRUE(write_module_images(p, ts.session, out.file("card/")));
  EXPECT_EQ(out.read("card/config.cfg").size(), 2705u);
  EXPECT_EQ(out.read("card/a_seq.cfg").size(), 5056u);
  EXPECT_EQ(out.read("card/f_seq.cfg").size(), 896u);
  EXPECT_EQ(out.read("card/config.cfg")[0], 101);
}

TEST(ModuleImages, FailedBuildWritesNothing) {
  testing::TestSession ts;
  testing::TempFolder out;
  Project p = testing::new_project();
  p.cv.set(181, 300);
  EXPECT_FALSE(write_module_images(p, ts.session, out.path()));
  EXPECT_EQ(out.listing(), "");
  ASSERT_FALSE(ts.host.messages.empty());
  EXPECT_EQ(ts.host.messages.back().text, "State: 102\nError: 6\nOverflow (CV 181)");
}

}  // namespace
}  // namespace sonarik
