/*
 * Checks that typing a value into a sequence's step count or loop bounds is range-checked, and
 * that the loop bounds follow the step count. It also checks that the run-mode, retrigger and
 * checkbox setters write their bytes. Each case starts from a fresh project, writes a known
 * header, applies one edit through set_sequence_field and reads all three fields back through
 * sequence_field.
 */
#include "image/sequence_fields.h"

#include <gtest/gtest.h>

#include "core/sequence_records.h"
#include "image/sequence_images.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik {
namespace {

using testing::new_project;

constexpr int kShown = 4;

// One typed edit and its expected result. Refused means a reason came back and the record kept 20,
// 5, 15.
struct FieldCase {
  SequenceRecordKind kind;
  int runMode;  // function sequences only
  SequenceField field;
  double typed;
  bool refused;
  int steps, loopStart, loopEnd;  // the record afterwards
};

// Each case starts from 20 steps looping from 5 to 15.
TEST(SequenceFields, StepCountIsCheckedAndTheLoopFollowsIt) {
  using K = SequenceRecordKind;
  using F = SequenceField;
  // Traced: steps 10 pulls the loop end from 15 to 10, and steps 3 pulls both bounds to 3. Loop
  // start 0 is raised to 1 and loop end 99 lowered to the step count 20, so only step counts
  // outside 1..36 are refused.
  const FieldCase cases[] = {
      {K::Output, 0, F::Steps, 36, false, 36, 5, 15},
      {K::Output, 0, F::Steps, 10, false, 10, 5, 10},
      {K::Output, 0, F::Steps, 3, false, 3, 3, 3},
      {K::Output, 0, F::Steps, 0, true, 20, 5, 15},
      {K::Output, 0, F::Steps, 37, true, 20, 5, 15},
      {K::Output, 0, F::LoopStart, 0, false, 20, 1, 15},
      {K::Output, 0, F::LoopEnd, 99, false, 20, 5, 20},
      {K::Function, kRunLoop, F::Steps, 12, false, 12, 5, 12},
      {K::Function, kRunLoop, F::LoopEnd, 8, false, 20, 5, 8},
      // Without a loop the module plays to the last step: the loop end is the step count.
      {K::Function, kRunOnce, F::Steps, 25, false, 25, 5, 25},
      {K::Function, kRunOnceImmediateStop, F::LoopEnd, 8, false, 20, 5, 20},
  };
  const LanguageTable texts;
  for (const FieldCase& c : cases) {
    Project project = new_project();
    uint8_t* record =
        c.kind == K::Output ? project.output_sequence(kShown) : project.function_sequence(kShown);
    // Both kinds are written through output_record offsets, which relies on function records
    // keeping steps and loop bytes at the same offsets.
    record[output_record::kSteps] = 20;
    record[output_record::kLoopStart] = 5;
    record[output_record::kLoopEnd] = 15;
    if (c.kind == K::Function) record[function_record::kRunMode] = static_cast<uint8_t>(c.runMode);
    const bool refused =
        set_sequence_field(project, c.kind, kShown, c.field, c.typed, texts).has_value();
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " field "
                                      << static_cast<int>(c.field) << " = " << c.typed);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(sequence_field(project, c.kind, kShown, F::Steps), c.steps);
    EXPECT_EQ(sequence_field(project, c.kind, kShown, F::LoopStart), c.loopStart);
    EXPECT_EQ(sequence_field(project, c.kind, kShown, F::LoopEnd), c.loopEnd);
  }
}

TEST(SequenceFields, RunModeKeepsRetriggerAndBoxesWriteTheirBytes) {
  Project project = new_project();
  set_function_retriggerable(project, kShown, true);
  set_function_run_mode(project, kShown, kRunLoopImmediateStop);
  // Run mode 3 sits in the low bits and retrigger adds 4, so setting the run mode after the box
  // keeps it.
  EXPECT_EQ(project.function_sequence(kShown)[function_record::kRunMode], 3 + 4);
  EXPECT_EQ(function_run_mode(project, kShown), kRunLoopImmediateStop);
  set_function_retriggerable(project, kShown, false);
  EXPECT_FALSE(function_retriggerable(project, kShown));
  EXPECT_EQ(project.function_sequence(kShown)[function_record::kRunMode], 3);

  set_output_takes_part(project, kShown, 16, true);
  set_output_immediate_stop(project, kShown, true);
  const uint8_t* record = project.output_sequence(kShown);
  EXPECT_EQ(record[output_record::takes_part(16)], 1);
  EXPECT_EQ(record[output_record::kImmediateStop], 1);
  // Only output 16 has its box set, so the grid has just that column.
  EXPECT_EQ(load_output_sequence(project, kShown, '.').columns, std::vector<int>{16});
  // Other sequences are not touched.
  EXPECT_EQ(project.output_sequence(kShown + 1)[output_record::takes_part(16)], 0);
}

}  // namespace
}  // namespace sonarik
