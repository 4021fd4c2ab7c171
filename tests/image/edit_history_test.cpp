// Undo and redo over the one edit path: a rule's side effects go back with the edit that caused
// them, and the changed mark follows the saved state.
#include "core/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/defaults.h"
#include "image/config_edit.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

struct Edited {
  testing::TestSession s;
  Project project;
  EditHistory history;

  Edited() {
    apply_startup_values(project);
    apply_new_project_values(project);
    history.reset(project);
  }
  void edit(const std::string& control, const ControlValue& value) {
    ASSERT_TRUE(apply_edit(project, s.session, *ControlId::parse(control), value).accepted);
    history.record(project, control);
  }
};

TEST(EditHistory, OneStepTakesBackEverySettingTheRuleChanged) {
  Edited f;
  const Project before = f.project;
  f.edit("cmb_akku", 15);  // the preset fills both thresholds as well
  ASSERT_NE(f.project.cv.value(213), before.cv.value(213));
  ASSERT_NE(f.project.cv.value(212), before.cv.value(212));
  const Project after = f.project;
  EXPECT_EQ(f.history.undo_name(), "cmb_akku");

  ASSERT_TRUE(f.history.undo(f.project));
  EXPECT_TRUE(same_content(f.project, before));
  EXPECT_FALSE(f.history.can_undo());
  EXPECT_EQ(f.history.redo_name(), "cmb_akku");
  ASSERT_TRUE(f.history.redo(f.project));
  EXPECT_TRUE(same_content(f.project, after));
}

TEST(EditHistory, ChangedMarkFollowsTheSavedState) {
  struct Case {
    const char* name;
    std::function<void(Edited&)> steps;
    bool changed;
  };
  const Case cases[] = {
      {"undo back to the loaded state", [](Edited& f) { f.history.undo(f.project); }, false},
      {"undo past a save",
       [](Edited& f) {
         f.history.mark_saved();
         f.history.undo(f.project);
       },
       true},
      {"undo then redo to the save",
       [](Edited& f) {
         f.history.mark_saved();
         f.history.undo(f.project);
         f.history.redo(f.project);
       },
       false},
      {"a new edit drops the saved state from reach",
       [](Edited& f) {
         f.history.mark_saved();
         f.history.undo(f.project);
         f.edit("txt_cv(213)", std::string("9"));
         f.history.undo(f.project);
       },
       true},
  };
  for (const Case& c : cases) {
    Edited f;
    f.edit("txt_cv(212)", std::string("6,6"));
    c.steps(f);
    EXPECT_EQ(f.project.changed, c.changed) << c.name;
  }
}

TEST(EditHistory, AnActionThatChangesNothingIsNoStepAndLoadingStartsAfresh) {
  Edited f;
  EXPECT_FALSE(f.history.record(f.project, "nothing"));
  f.edit("txt_cv(212)", std::string("6,6"));
  EXPECT_TRUE(f.history.can_undo());
  f.history.reset(f.project);
  EXPECT_FALSE(f.history.can_undo());
  EXPECT_FALSE(f.history.can_redo());
}

}  // namespace
}  // namespace sonarik
