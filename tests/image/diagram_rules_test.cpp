// The limits of the diagrams' handles, on the settings alone: what a drag or a key may change.
#include "image/diagram_rules.h"

#include <gtest/gtest.h>

#include "core/cv_blocks.h"
#include "core/cv_settings.h"
#include "core/project.h"
#include "image/config_edit.h"
#include "image/config_page_rules.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

// Neutral 127, dead band 5, gap 3; five forward stages and three reverse stages.
CvSettings stages() {
  CvSettings cv;
  cv.set(kNeutralCv, 127);
  cv.set(kDeadBandCv, 5);
  cv.set(kBoundaryGapCv, 3);
  cv.set(kForwardStagesCv, 4);
  cv.set(kReverseStagesCv, 2);
  const int forward[] = {150, 180, 210, 240};
  const int reverse[] = {100, 60, 0, 0};
  for (int j = 0; j < 4; ++j) {
    cv.set(kFirstForwardBoundaryCv + j, forward[j]);
    cv.set(kFirstReverseBoundaryCv + j, reverse[j]);
  }
  for (int s = kFirstForwardSpeedCv; s < kFirstReverseSpeedCv + 10; ++s) cv.set(s, 100);
  return cv;
}

TEST(DiagramRules, BoundaryLimitsFollowNeighboursNeutralAndGap) {
  const CvSettings cv = stages();
  struct Row {
    int boundary;
    int low, high;  // exclusive
  } rows[] = {
      {16, 127 + 5 + 3 + 1, 180 - 4},
      {17, 150 + 4, 210 - 4},
      {18, 180 + 4, 240 - 4},
      {19, 210 + 4, 254 - 3},
      {20, 60 + 4, 127 - 5 - 3 - 1},
      {21, 0 + 4, 100 - 4},
      {23, 3 + 1, 0 - 4},
  };
  for (const Row& r : rows) {
    const OpenRange range = boundary_limits(cv, r.boundary);
    EXPECT_EQ(range.low, r.low) << r.boundary;
    EXPECT_EQ(range.high, r.high) << r.boundary;
  }
}

TEST(DiagramRules, DragTakesOnlyPositionsInsideTheLimits) {
  const CvSettings cv = stages();
  struct Row {
    int handle, x, y;
    std::optional<int> taken;
  } rows[] = {
      {16, 136, 0, std::nullopt},  // on the lower limit: stays
      {16, 137, 0, 137},           // neutral + dead band + gap + 2: the lowest it goes
      {16, 175, 0, 175},
      {16, 176, 0, std::nullopt},  // too close to the next boundary
      {19, 250, 0, 250},
      {19, 251, 0, std::nullopt},
      {20, 117, 0, 117},
      {20, 118, 0, std::nullopt},
      {24, 0, 59, std::nullopt},  // a speed below 60 % leaves the point where it was
      {24, 0, 60, 60},
      {35, 0, 300, 300},
      {35, 0, 301, std::nullopt},
      {44, 100, 100, std::nullopt},  // not a handle
  };
  for (const Row& r : rows)
    EXPECT_EQ(drag_driving_sound(cv, r.handle, r.x, r.y), r.taken) << r.handle << " " << r.x;
}

TEST(DiagramRules, KeyStepsStopAtTheSameLimits) {
  CvSettings cv = stages();
  cv.set(16, 137);
  EXPECT_EQ(step_driving_sound(cv, 16, -1), std::nullopt);
  EXPECT_EQ(step_driving_sound(cv, 16, 1), 138);
  cv.set(24, 60);
  EXPECT_EQ(step_driving_sound(cv, 24, -1), std::nullopt);
  EXPECT_EQ(step_driving_sound(cv, 24, 1), 61);
}

TEST(DiagramRules, HandlesExistOnlyForTheChosenStages) {
  CvSettings cv = stages();
  cv.set(kForwardStagesCv, 1);
  cv.set(kReverseStagesCv, 0);
  EXPECT_EQ(driving_sound_handles(cv), (std::vector<int>{16, 34, 35, 24, 25, 26, 27}));
}

TEST(DiagramRules, StagesRunBetweenTheirBoundaries) {
  CvSettings cv;
  cv.set(kNeutralCv, 127);
  distribute_forward_stages(cv, 3);
  distribute_reverse_stages(cv, 2);
  const std::pair<StageSpan, StageSpan> rows[] = {
      {forward_stage(cv, 1), {127, 169}}, {forward_stage(cv, 3), {212, 255}},
      {forward_stage(cv, 5), {255, 255}}, {reverse_stage(cv, 1), {127, 63}},
      {reverse_stage(cv, 2), {63, 0}},
  };
  for (const auto& [span, expected] : rows) {
    EXPECT_EQ(span.from, expected.from);
    EXPECT_EQ(span.to, expected.to);
  }
}

TEST(DiagramRules, TravelPercentIsRounded) {
  const std::pair<int, int> rows[] = {{0, -100}, {127, 0}, {128, 0}, {169, 33}, {255, 100}};
  for (auto [position, percent] : rows) EXPECT_EQ(travel_percent(position), percent) << position;
}

TEST(DiagramRules, ThresholdsKeepTheirOrderAndRange) {
  CvSettings cv;
  const int channel = 5, first = channel_threshold_cv(channel);
  cv.set(first, 60);      // T1
  cv.set(first + 1, 20);  // T2
  cv.set(first + 2, 30);  // T3
  cv.set(first + 3, 80);  // T4
  struct Row {
    int which, b;
    std::optional<int> taken;
  } rows[] = {
      {0, 100, 100},
      {0, 101, std::nullopt},
      {0, 20, std::nullopt},
      {0, 21, 21},
      {1, 5, 5},
      {1, 4, std::nullopt},
      {1, 60, std::nullopt},
      {1, 59, 59},
      {2, 5, 5},
      {2, 4, std::nullopt},
      {2, 80, std::nullopt},
      {3, 100, 100},
      {3, 101, std::nullopt},
      {3, 30, std::nullopt},
  };
  for (const Row& r : rows)
    EXPECT_EQ(drag_threshold(cv, channel, r.which, r.b), r.taken) << r.which << " " << r.b;
}

TEST(DiagramRules, ThrottleFieldsTakeDigitsAndClampTo100) {
  const std::pair<const char*, int> rows[] = {{"150", 100}, {"100", 100}, {"42", 42},
                                              {"", 0},      {"007", 7},   {"99999999999", 100}};
  for (auto [text, value] : rows) EXPECT_EQ(throttle_field_value(text), value) << text;
  EXPECT_TRUE(throttle_key_passes('7'));
  EXPECT_TRUE(throttle_key_passes(8));
  EXPECT_FALSE(throttle_key_passes('-'));
  EXPECT_EQ(throttle_curve_cv(0, true, 0), 750);
  EXPECT_EQ(throttle_curve_cv(0, false, 9), 769);
  EXPECT_EQ(throttle_curve_cv(1, true, 0), 770);
  EXPECT_EQ(throttle_curve_cv(1, false, 9), 789);
}

// A drag's value goes through the page's edit path under the diagram's own limits, so the
// command line and the window refuse the same values.
TEST(DiagramRules, DiagramPointsAreEditedThroughTheEditPathWithinTheirLimits) {
  testing::TestSession s;
  Project project;
  project.cv = stages();
  struct Row {
    int cv;
    const char* value;
    bool taken;
  } rows[] = {
      {16, "150", true}, {16, "136", false},  {16, "137", true},  {16, "176", false},
      {19, "250", true}, {19, "251", false},  {20, "118", false}, {20, "65", true},
      {43, "300", true}, {43, "59", false},   {24, "60", true},   {753, "100", true},
      {789, "0", true},  {789, "101", false}, {770, "-1", false},
  };
  for (const Row& r : rows) {
    const int before = project.cv.integer(r.cv);
    project.changed = false;
    const std::optional<ControlId> id = control_for_cv(r.cv);
    ASSERT_TRUE(id) << r.cv;
    const EditResult result = apply_edit(project, s.session, *id, std::string(r.value));
    EXPECT_EQ(result.accepted, r.taken) << r.cv << " = " << r.value;
    EXPECT_EQ(project.cv.integer(r.cv), r.taken ? std::stoi(r.value) : before) << r.cv;
    EXPECT_EQ(project.changed, r.taken && std::stoi(r.value) != before) << r.cv;
    // The drag and the edit path agree on every stage point.
    if (r.cv < kNeutralCv) {
      const int v = std::stoi(r.value);
      EXPECT_EQ(drag_driving_sound(project.cv, r.cv, v, v).has_value(), r.taken) << r.cv;
    }
  }
  // The refusal names the limits as the stage's neighbours leave them.
  const EditResult refused = apply_edit(project, s.session, ControlId("dia_cv", 16), 300);
  EXPECT_NE(refused.message.find("137 - 175"), std::string::npos) << refused.message;
  // A boundary reports itself and asks for the diagram; the same value again is no change.
  const EditResult moved = apply_edit(project, s.session, ControlId("dia_cv", 17), 190);
  ASSERT_EQ(moved.changes.size(), 1u);
  EXPECT_EQ(moved.changes.front().id, ControlId("dia_cv", 17));
  EXPECT_TRUE(moved.refresh & static_cast<unsigned>(Refresh::DrivingSoundDiagram));
  project.changed = false;
  EXPECT_TRUE(apply_edit(project, s.session, ControlId("dia_cv", 17), 190).changes.empty());
  EXPECT_FALSE(project.changed);
  // The neutral point is the rules' business, not a diagram point.
  EXPECT_FALSE(control_for_cv(kNeutralCv));
}

// The threshold fields keep the order the picture keeps: T1 above T2, T4 above T3.
TEST(DiagramRules, ThresholdFieldsStayOnTheirSideOfTheirPartner) {
  testing::TestSession s;
  Project project;
  const int first = channel_threshold_cv(5);
  for (int j = 0; j < 4; ++j) project.cv.set(first + j, std::vector<int>{60, 20, 20, 60}[j]);
  struct Row {
    int which;
    const char* typed;
    const char* refusal;  // the range the message names; empty when taken
  } rows[] = {{1, "60", "5 - 59"}, {1, "59", ""},         {0, "59", "60 - 100"}, {0, "100", ""},
              {2, "60", "5 - 59"}, {3, "20", "21 - 100"}, {3, "4", "5 - 100"}};
  for (const Row& r : rows) {
    const EditResult result =
        apply_edit(project, s.session, ControlId("txt_cv", first + r.which), std::string(r.typed));
    EXPECT_EQ(result.accepted, *r.refusal == '\0') << r.which << " " << r.typed;
    if (*r.refusal) {
      EXPECT_NE(result.message.find(r.refusal), std::string::npos) << result.message;
    }
  }
  EXPECT_EQ(project.cv.integer(first), 100);
  EXPECT_EQ(project.cv.integer(first + 1), 59);
}

}  // namespace
}  // namespace sonarik
