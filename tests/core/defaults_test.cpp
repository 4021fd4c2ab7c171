#include "core/defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>

#include "core/cv_catalogue.h"
#include "core/reset_groups.h"

namespace sonarik {
namespace {

// What the program holds after starting without a last project.
Project fresh_project() {
  Project project;
  apply_startup_values(project);
  apply_new_project_values(project);
  return project;
}

// Every setting set to `marker`, so a reset's footprint shows as the CVs that lost it.
void mark_all_settings(Project& project, double marker) {
  for (int cv = 0; cv <= highest_cv(); ++cv) project.cv.set(cv, marker);
}

std::set<int> settings_not_equal_to(const Project& project, double marker) {
  std::set<int> changed;
  for (int cv = 0; cv <= highest_cv(); ++cv) {
    if (project.cv.value(cv) != marker) changed.insert(cv);
  }
  return changed;
}

std::set<int> cv_run(int first, int last, int step = 1) {
  std::set<int> run;
  for (int cv = first; cv <= last; cv += step) run.insert(cv);
  return run;
}

TEST(DefaultsStartup, SequenceRecordsHoldTheDefaultBytes) {
  Project project;
  project.outputSequences.fill(0xAA);
  project.functionSequences.fill(0xAA);
  apply_startup_values(project);

  for (int n = 1; n <= kSequenceCount; ++n) {
    const uint8_t* out = project.output_sequence(n);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 10);
    EXPECT_TRUE(std::all_of(out + 3, out + 596, [](uint8_t b) { return b == 0; })) << n;
    EXPECT_TRUE(std::all_of(out + 596, out + 632, [](uint8_t b) { return b == 1; })) << n;

    const uint8_t* fn = project.function_sequence(n);
    EXPECT_EQ(fn[0], 10);
    EXPECT_EQ(fn[1], 1);
    EXPECT_EQ(fn[2], 10);
    EXPECT_EQ(fn[3], 0);
    for (int s = 0; s < 36; ++s) {
      EXPECT_EQ(fn[4 + 3 * s], 0) << n << " step " << s + 1;
      EXPECT_EQ(fn[5 + 3 * s], 0) << n << " step " << s + 1;
      EXPECT_EQ(fn[6 + 3 * s], 1) << n << " step " << s + 1;
    }
  }
}

TEST(DefaultsStartup, SlotsAreEmptyAndSettingsOutsideTheTableAreZero) {
  Project project;
  project.slot(7).fileName = "C:\\Sounds\\horn.wav";
  project.slot(7).volume = 250;
  project.notes = "old notes";
  project.outputRemarks[3] = "old remark";
  project.cv.set(500, 9);
  apply_startup_values(project);

  for (const SoundSlot& slot : project.soundSlots) {
    EXPECT_TRUE(slot.description.empty());
    EXPECT_TRUE(slot.fileName.empty());
    EXPECT_EQ(slot.lengthText, "0,000 s");
    EXPECT_EQ(slot.volume, 0);
  }
  EXPECT_TRUE(project.notes.empty());
  EXPECT_EQ(project.outputRemarks[3], "");
  EXPECT_EQ(project.cv.value(500), 0);
  EXPECT_EQ(project.cv.value(4), 0);
}

TEST(DefaultsNewProject, BitChangesKeepTheBitsOtherEditorsOwn) {
  struct Case {
    int cv;
    int expected;  // starting from all bits set
  };
  Project project;
  apply_startup_values(project);
  for (int cv : {4, 5, 8, 148, 472, 476}) project.cv.set(cv, 0xFF);
  apply_new_project_values(project);
  for (const Case& c : std::initializer_list<Case>{{4, 0b1011'0011},
                                                   {5, 0b1100'1100},
                                                   {8, 0b1111'0111},
                                                   {148, 0b1111'1100},
                                                   {472, 0xFF},
                                                   {476, 0xFF}}) {
    EXPECT_EQ(project.cv.integer(c.cv), c.expected) << "CV" << c.cv;
  }
}

TEST(DefaultsNewProject, SlotsGetTheirDefaultNames) {
  struct Case {
    int slot;
    const char* description;
  };
  const Project project = fresh_project();
  for (const Case& c : std::initializer_list<Case>{{1, "Anlassgeräusch Kaltstart"},
                                                   {5, "Rückfahrgeräusch"},
                                                   {8, "Blinkergeräusch"},
                                                   {9, ""},
                                                   {19, ""},
                                                   {20, "FG1 verzögern"},
                                                   {28, "FG3 beschleunigen"},
                                                   {34, "FG5 beschleunigen"},
                                                   {35, "Anfahrgeräusch Stand -> FG1"},
                                                   {36, "Anhaltgeräusch Stand <- FG1"},
                                                   {37, "Schaltsound FG1 -> FG2"},
                                                   {44, "Schaltsound FG4 <- FG5"},
                                                   {45, ""},
                                                   {90, "Zufallssound 1"},
                                                   {97, "Zufallssound 8"},
                                                   {100, "Zusatzsound 1 (Start)"},
                                                   {104, "Zusatzsound 2 (Schleife)"},
                                                   {105, "Zusatzsound 2 (Stop)"},
                                                   {106, "Zusatzsound 3"},
                                                   {123, "Zusatzsound 20"},
                                                   {124, ""},
                                                   {163, ""}}) {
    EXPECT_EQ(project.slot(c.slot).description, c.description) << "slot " << c.slot;
    EXPECT_EQ(project.slot(c.slot).volume, 100);
    EXPECT_EQ(project.slot(c.slot).lengthText, "0,000 s");
  }
}

TEST(DefaultsNewProject, ServoStepsGetTheDefaultTexts) {
  const Project project = fresh_project();
  for (const auto& step : project.servoSequence) {
    EXPECT_EQ(step[kServo1Position], "1,500 ms");
    EXPECT_EQ(step[kServo2Position], "1,500 ms");
    EXPECT_EQ(step[kServo1Speed], "0,1 s");
    EXPECT_EQ(step[kServo2Speed], "0,1 s");
  }
}

TEST(DefaultsNewProject, KeepsSequencesNotesAndPadsButClearsTheRest) {
  Project project = fresh_project();
  project.output_sequence(2)[20] = 25;
  project.function_sequence(5)[4] = 17;
  project.notes = "Lok 3";
  project.outputRemarks[15] = "Rundumlicht";
  project.slot(3).fileName = "/sounds/idle.wav";
  project.slot(3).fileTime = "01.02.2024 10:00:00";
  project.slot(3).volume = 250;
  project.fileVersionNumber = 131;
  project.filePath = "/projects/lok3.qtx";
  for (int cv = 903; cv <= 950; ++cv) project.cv.set(cv, 40);
  for (int cv = 960; cv <= 1007; ++cv) project.cv.set(cv, 41);
  for (int cv = 50; cv <= 73; ++cv) project.cv.set(cv, 42);
  const auto outputs = project.outputSequences;
  const auto functions = project.functionSequences;

  apply_new_project_values(project);

  EXPECT_EQ(project.outputSequences, outputs);
  EXPECT_EQ(project.functionSequences, functions);
  EXPECT_EQ(project.notes, "Lok 3");
  EXPECT_EQ(project.fileVersionNumber, 131);
  EXPECT_EQ(project.filePath, "/projects/lok3.qtx");
  EXPECT_EQ(project.outputRemarks[15], "");
  EXPECT_FALSE(project.slot(3).in_use());
  EXPECT_EQ(project.slot(3).fileTime, "");
  EXPECT_EQ(project.slot(3).volume, 100);
  for (int cv = 903; cv <= 950; ++cv) EXPECT_EQ(project.cv.value(cv), 40) << "CV" << cv;
  for (int cv = 960; cv <= 1007; ++cv) EXPECT_EQ(project.cv.value(cv), 41) << "CV" << cv;
  for (int cv = 50; cv <= 73; ++cv) EXPECT_EQ(project.cv.value(cv), 0) << "CV" << cv;
}

// The reset buttons with fixed values change exactly their own settings.
TEST(DefaultsReset, FixedGroupsWriteExactlyTheirSettings) {
  struct Case {
    int group;
    std::set<int> written;
    int sampleCv;
    double sampleValue;
  };
  auto joined = [](std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  const std::initializer_list<Case> cases = {
      {1, cv_run(480, 485), 483, 500},
      {2, cv_run(486, 487), 486, 1000},
      {3, joined(cv_run(726, 727), cv_run(728, 748, 2)), 744, 5120},
      {7, cv_run(50, 73), 73, 0},
      {8, cv_run(360, 383), 360, 0},
      {9, cv_run(270, 299), 299, 0},
      {14, cv_run(1024, 1087), 1050, 0},
      {15, cv_run(903, 950), 903, 0},
      {16, cv_run(960, 1007), 1007, 0},
      {17, joined(cv_run(150, 161), cv_run(620, 623)), 623, 0},
  };
  for (const Case& c : cases) {
    Project project;
    mark_all_settings(project, 99);
    apply_reset_group(project, c.group);
    EXPECT_EQ(settings_not_equal_to(project, 99), c.written) << "group " << c.group;
    EXPECT_EQ(project.cv.value(c.sampleCv), c.sampleValue) << "group " << c.group;
  }
}

TEST(DefaultsReset, ChannelGroupsActOnTheShownChannelOnly) {
  struct Case {
    int group;
    int channel;
    int firstCv;
    int count;
  };
  for (const Case& c : std::initializer_list<Case>{{0, 0, 130, 4},
                                                   {0, 2, 138, 4},
                                                   {0, 3, 590, 4},
                                                   {0, 9, 878, 4},
                                                   {0, 14, 898, 4},
                                                   {6, 0, 220, 12},
                                                   {6, 2, 244, 12},
                                                   {6, 3, 512, 12},
                                                   {6, 8, 572, 12},
                                                   {6, 9, 806, 12},
                                                   {6, 14, 866, 12}}) {
    Project project;
    mark_all_settings(project, 99);
    apply_reset_group(project, c.group, c.channel);
    EXPECT_EQ(settings_not_equal_to(project, 99), cv_run(c.firstCv, c.firstCv + c.count - 1))
        << "group " << c.group << " channel " << c.channel;
  }
}

// A setting the catalogue puts into a channel's or curve's group is reset with one of the
// channels or curves; one outside every block would never be.
TEST(DefaultsReset, EveryShownUnitTogetherResetsItsWholeGroup) {
  struct Case {
    ResetGroup group;
    int shownCount;
  };
  for (const Case& c : {Case{ResetGroup::ChannelTiming, kProportionalChannelCount},
                        Case{ResetGroup::ChannelFunctions, kProportionalChannelCount},
                        Case{ResetGroup::ThrottleCurve, 2}}) {
    Project project;
    mark_all_settings(project, 9999);
    for (int shown = 0; shown < c.shownCount; ++shown) apply_reset_group(project, c.group, shown);
    std::set<int> inGroup;
    for (const CvEntry& entry : cv_catalogue())
      if (entry.resetGroup == c.group) inGroup.insert(entry.cv);
    EXPECT_EQ(settings_not_equal_to(project, 9999), inGroup) << static_cast<int>(c.group);
  }
}

TEST(DefaultsReset, ChannelTimingBecomesSixtyTwentyTwentySixty) {
  Project project = fresh_project();
  for (int cv = 590; cv <= 593; ++cv) project.cv.set(cv, 5);
  apply_reset_group(project, 0, 3);
  EXPECT_EQ(project.cv.value(590), 60);
  EXPECT_EQ(project.cv.value(591), 20);
  EXPECT_EQ(project.cv.value(592), 20);
  EXPECT_EQ(project.cv.value(593), 60);
}

TEST(DefaultsReset, BusChannelsToggleBetweenNumberedAndCleared) {
  Project project = fresh_project();
  apply_reset_group(project, 5);
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(project.cv.value(789 + k), k) << "channel " << k;
  apply_reset_group(project, 5);
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(project.cv.value(789 + k), 0) << "channel " << k;

  // Only channels 2 and 4 decide: an entry on channel 1 alone is renumbered, not cleared.
  project.cv.set(790, 7);
  apply_reset_group(project, 5);
  EXPECT_EQ(project.cv.value(790), 1);
  project.cv.set(793, 0);
  project.cv.set(791, 3);
  apply_reset_group(project, 5);
  EXPECT_EQ(project.cv.value(790), 0);
}

TEST(DefaultsReset, ThrottleCurveTabResetsOnlyItsCurve) {
  struct Case {
    int tab;
    int resetFirst;
    int keptFirst;
  };
  for (const Case& c : std::initializer_list<Case>{{0, 750, 770}, {1, 770, 750}}) {
    Project project = fresh_project();
    for (int cv = 750; cv <= 789; ++cv) project.cv.set(cv, 3);
    apply_reset_group(project, 4, c.tab);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(project.cv.value(c.resetFirst + i), 10 * (i + 1)) << "tab " << c.tab;
      EXPECT_EQ(project.cv.value(c.resetFirst + 10 + i), 10 * (i + 1)) << "tab " << c.tab;
      EXPECT_EQ(project.cv.value(c.keptFirst + i), 3) << "tab " << c.tab;
      EXPECT_EQ(project.cv.value(c.keptFirst + 10 + i), 3) << "tab " << c.tab;
    }
  }
}

TEST(DefaultsReset, SequenceResetLeavesTheNeighboursAlone) {
  Project startup;
  apply_startup_values(startup);
  Project project = startup;
  project.outputSequences.fill(0xAA);
  project.functionSequences.fill(0xBB);
  apply_reset_group(project, 10, 3);
  apply_reset_group(project, 11, 3);

  for (int n = 1; n <= kSequenceCount; ++n) {
    const bool reset = n == 3;
    const uint8_t* out = project.output_sequence(n);
    const uint8_t* fn = project.function_sequence(n);
    EXPECT_EQ(std::equal(out, out + kOutputSequenceRecordSize, startup.output_sequence(n)), reset)
        << n;
    EXPECT_EQ(std::equal(fn, fn + kFunctionSequenceRecordSize, startup.function_sequence(n)), reset)
        << n;
    if (!reset) {
      EXPECT_EQ(out[0], 0xAA);
      EXPECT_EQ(fn[kFunctionSequenceRecordSize - 1], 0xBB);
    }
  }
}

TEST(DefaultsReset, ServoResetRenewsOneServosColumns) {
  Project project = fresh_project();
  for (auto& step : project.servoSequence) step.fill("x");
  apply_reset_group(project, 13);
  for (const auto& step : project.servoSequence) {
    EXPECT_EQ(step[kServo1Position], "x");
    EXPECT_EQ(step[kServo1Speed], "x");
    EXPECT_EQ(step[kServo2Position], "1,500 ms");
    EXPECT_EQ(step[kServo2Speed], "0,1 s");
  }
  apply_reset_group(project, 12);
  for (const auto& step : project.servoSequence) {
    EXPECT_EQ(step[kServo1Position], "1,500 ms");
    EXPECT_EQ(step[kServo1Speed], "0,1 s");
  }
}

TEST(DefaultsReset, IndicesOutsideTheirRangeAreRefused) {
  struct Case {
    int group;
    int shown;
  };
  for (const Case& c : std::initializer_list<Case>{
           {-1, 0}, {18, 0}, {0, 15}, {0, -1}, {4, 2}, {6, 15}, {10, 0}, {10, 9}, {11, 9}}) {
    Project project = fresh_project();
    const Project before = project;
    EXPECT_THROW(apply_reset_group(project, c.group, c.shown), std::out_of_range)
        << "group " << c.group << " shown " << c.shown;
    EXPECT_EQ(project.cv, before.cv);
    EXPECT_EQ(project.outputSequences, before.outputSequences);
  }
}

}  // namespace
}  // namespace sonarik
