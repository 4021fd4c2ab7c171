#include "image/driving_sound_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

constexpr int kState = 1536;
constexpr int kSpeed = 1792;

struct Table {
  testing::TestSession ts;
  CvStore store{};
};

TEST(DrivingSoundTable, DefaultProject) {
  Project p = testing::new_project();
  Table t;
  fahrsoundtabelle(p, t.ts.session, t.store);
  EXPECT_EQ(t.store[44], 127);
  EXPECT_EQ(t.store[45], 122);
  EXPECT_EQ(t.store[46], 132);
  struct Range {
    int first, last, state, speed;  // speed -1: not checked
  };
  const Range ranges[] = {
      {123, 131, 3, 136}, {132, 132, 35, 136}, {133, 138, 21, 136}, {139, 139, 21, 135},
      {200, 200, 21, 89}, {255, 255, 21, 68},  {122, 122, 35, 136}, {116, 121, 21, 136},
      {0, 0, 21, 68},     {1, 115, 21, -1},    {140, 254, 21, -1},
  };
  for (const Range& r : ranges)
    for (int pos = r.first; pos <= r.last; ++pos) {
      EXPECT_EQ(t.store[kState + pos], r.state) << "position " << pos;
      if (r.speed >= 0) {
        EXPECT_EQ(t.store[kSpeed + pos], r.speed) << "position " << pos;
      }
    }
  EXPECT_EQ(t.ts.session.ops.progressState, 203);
}

TEST(DrivingSoundTable, UnusedStagesAreResetWithoutMarkingTheProject) {
  Project p = testing::new_project();
  p.cv.set(14, 0);
  p.cv.set(15, 1);  // two reverse stages
  for (int cv = 16; cv <= 19; ++cv) p.cv.set(cv, 200);
  for (int cv = 20; cv <= 23; ++cv) p.cv.set(cv, 60);
  Table t;
  fahrsoundtabelle(p, t.ts.session, t.store);
  // The image holds the boundaries after the reset, so a second export gives the same bytes.
  EXPECT_EQ(t.store[17], 255);
  EXPECT_EQ(t.store[21], 0);
  for (int cv = 16; cv <= 19; ++cv) EXPECT_EQ(p.cv.value(cv), 255) << cv;
  EXPECT_EQ(p.cv.value(20), 60);
  for (int cv = 21; cv <= 23; ++cv) EXPECT_EQ(p.cv.value(cv), 0) << cv;
  EXPECT_FALSE(p.loading);
  EXPECT_FALSE(p.changed);
  EXPECT_EQ(t.store[kState + 200], 21);  // forward stays stage 1
  EXPECT_EQ(t.store[kState + 60], 37);   // reverse stage 2 begins
  EXPECT_EQ(t.store[kState + 59], 24);
}

TEST(DrivingSoundTable, EqualSpeedsKeepOneSpeedByte) {
  Project p = testing::new_project();
  p.cv.set(24, 150);
  p.cv.set(25, 150);
  Table t;
  fahrsoundtabelle(p, t.ts.session, t.store);
  for (int pos = 133; pos <= 255; ++pos) EXPECT_EQ(t.store[kSpeed + pos], 91) << pos;
}

TEST(DrivingSoundTable, SpeedTooLowForAByteLeavesItsBytes) {
  Project p = testing::new_project();
  p.cv.set(24, 50);
  p.cv.set(25, 50);
  Table t;
  t.store.fill(0);
  fahrsoundtabelle(p, t.ts.session, t.store);
  EXPECT_EQ(t.store[kSpeed + 132], 136);
  EXPECT_EQ(t.store[kSpeed + 133], 0);
  EXPECT_EQ(t.store[kState + 133], 21);
}

TEST(DrivingSoundTable, MissingSoundsAreReportedPerStage) {
  Project p = testing::new_project();
  p.cv.set(14, 1);  // two forward stages
  p.slot(21).fileName = "/s/fg1.wav";
  Table t;
  fahrsoundtabelle(p, t.ts.session, t.store);
  ASSERT_EQ(t.ts.host.messages.size(), 1u);
  const auto& m = t.ts.host.messages[0];
  EXPECT_EQ(m.icon, MessageIcon::Critical);
  EXPECT_EQ(m.title, "<250>");
  EXPECT_EQ(m.text, "<251>2<252>\n\n<253>2<254>\n\n<255>\n\n<256>2<257>");
}

TEST(DrivingSoundTable, BoundaryWithoutANumberFails) {
  Project p = testing::new_project();
  p.cv.set(18, std::numeric_limits<double>::quiet_NaN());
  p.loading = false;
  Table t;
  try {
    fahrsoundtabelle(p, t.ts.session, t.store);
    FAIL() << "no failure";
  } catch (const ConversionFailed& failed) {
    EXPECT_EQ(failed.errorNumber, kTypeMismatchError);
    EXPECT_EQ(failed.cv, 18);
  }
  EXPECT_FALSE(p.loading);
}

}  // namespace
}  // namespace sonarik
