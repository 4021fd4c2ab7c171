#include "image/config_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defaults.h"
#include "core/project.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TestSession;

struct ConfigEdit : ::testing::Test {
  TestSession s;
  Project project;

  ConfigEdit() {
    apply_startup_values(project);
    apply_new_project_values(project);
  }

  EditResult edit(const std::string& name, const ControlValue& value) {
    return apply_edit(project, s.session, *ControlId::parse(name), value);
  }
  ControlState state(const std::string& name) {
    return control_state(project, s.session, *ControlId::parse(name));
  }
  std::string text(const std::string& name) { return std::get<std::string>(state(name).value); }
  bool checked(const std::string& name) { return std::get<bool>(state(name).value); }
  int row(const std::string& name) { return std::get<int>(state(name).value); }
};

TEST(ControlIdTest, ParsesNamesWithAndWithoutIndex) {
  EXPECT_EQ(ControlId::parse("txt_cv(213)"), (ControlId{"txt_cv", 213}));
  EXPECT_EQ(ControlId::parse("cmb_akku"), (ControlId{"cmb_akku", std::nullopt}));
  EXPECT_EQ(ControlId::parse("cmb_funktion(54)"), (ControlId{"uctr_funktion", 54}));
  EXPECT_EQ(ControlId::parse("chk_cv005(4)")->text(), "chk_cv005(4)");
  for (const char* bad : {"", "txt_cv(", "txt_cv(x)", "txt_cv(1", "a b", "(3)"})
    EXPECT_FALSE(ControlId::parse(bad)) << bad;
}

TEST_F(ConfigEdit, DecimalFieldTakesEitherMarkAndRefusesOutsideItsRange) {
  EXPECT_TRUE(edit("txt_cv(213)", std::string("7.5")).accepted);
  EXPECT_EQ(text("txt_cv(213)"), "7,5");
  EXPECT_TRUE(project.changed);
  project.changed = false;
  EditResult refused = edit("txt_cv(213)", std::string("3,0"));
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.title, "<331>");
  EXPECT_EQ(refused.message, "<328>4,5 - 18,0<330>");
  EXPECT_EQ(text("txt_cv(213)"), "7,5");
  EXPECT_FALSE(project.changed);
  EXPECT_TRUE(refused.changes.empty());
}

}  // namespace
}  // namespace sonarik
