/*
 * Checks the flat byte images in which a project keeps its output and function sequence records,
 * and the conversions between those bytes and the text grids the editors show.
 * load_output_sequence and load_function_sequence turn a record into a view of strings. The flush
 * functions parse a view back and write it only when every value fits, and flush_shown_sequences
 * does this for the two sequences on screen. Servo positions and speeds convert between texts and
 * numbers, and servo options are kept as setting values and bits.
 */
#include "image/sequence_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/defaults.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik {
namespace {

using testing::full_project;
using testing::new_project;

TEST(SequenceImages, NewProjectImagesHoldTheDefaultRecords) {
  const Project project = new_project();
  const std::string aSeq = output_sequence_image_bytes(project);
  const std::string fSeq = function_sequence_image_bytes(project);
  // 5056 and 896 are eight records of 632 and 112 bytes, checked record by record below.
  ASSERT_EQ(aSeq.size(), 5056u);
  ASSERT_EQ(fSeq.size(), 896u);

  // Each output record: 10, 1, 10, then 593 zero bytes, then 36 ones.
  std::string outputRecord =
      std::string("\x0A\x01\x0A", 3) + std::string(593, '\0') + std::string(36, '\x01');
  // The three header bytes are steps 10 and loop 1..10; the trailing 36 ones are the step
  // durations.
  for (int n = 0; n < kSequenceCount; ++n)
    EXPECT_EQ(aSeq.substr(n * 632, 632), outputRecord) << "record " << n + 1;

  // Each function record: 10, 1, 10, run mode 0, then 36 steps of function 0, off, code 1.
  std::string functionRecord = std::string("\x0A\x01\x0A\x00", 4);
  // Each step takes three bytes: function, on/off, duration. 4 + 36 × 3 = 112.
  for (int s = 0; s < 36; ++s) functionRecord += std::string("\x00\x00\x01", 3);
  for (int n = 0; n < kSequenceCount; ++n)
    EXPECT_EQ(fSeq.substr(n * 112, 112), functionRecord) << "record " << n + 1;

  EXPECT_EQ(project.outputSequences, default_output_sequence_image());
  EXPECT_EQ(project.functionSequences, default_function_sequence_image());
}

TEST(SequenceImages, RecordOffsetsFollowTheLayout) {
  // Traced layout: takes_part(k) is 3 + k, and brightness(k, s) is 20 + 36 × (k − 1) + (s − 1), so
  // (3, 1) gives 92 and (16, 36) gives 595. Durations follow at 595 + s. Function step s starts at
  // 4 + 3 × (s − 1) with its duration two bytes later: 4 + 105 + 2 = 111.
  EXPECT_EQ(output_record::takes_part(16), 19);
  EXPECT_EQ(output_record::brightness(3, 1), 92);
  EXPECT_EQ(output_record::brightness(12, 1), 416);
  EXPECT_EQ(output_record::brightness(16, 36), 595);
  EXPECT_EQ(output_record::duration(36), 631);
  EXPECT_EQ(function_record::function(1), 4);
  EXPECT_EQ(function_record::duration(36), 111);
}

TEST(SequenceImages, LoadShowsTheRecordInTheGrid) {
  Project project = new_project();
  uint8_t* record = project.output_sequence(2);
  record[output_record::kSteps] = 3;
  record[output_record::takes_part(3)] = 1;
  record[output_record::takes_part(12)] = 1;
  record[output_record::brightness(3, 2)] = 20;
  record[output_record::duration(1)] = 14;

  const OutputSequenceView view = load_output_sequence(project, 2, ',');
  // Columns are the outputs whose box is set, in ascending order, and the row count follows the
  // steps byte.
  EXPECT_EQ(view.columns, (std::vector<int>{3, 12}));
  ASSERT_EQ(view.cells.size(), 3u);
  EXPECT_EQ(view.cells[0], (std::vector<std::string>{"0,50 s", "0%", "0%"}));
  // Each row is the duration, then one brightness per column. Step 2 keeps the default duration
  // byte 1, shown as 0,01 s, and brightness 20 shows as 40%.
  EXPECT_EQ(view.cells[1], (std::vector<std::string>{"0,01 s", "40%", "0%"}));
}

TEST(SequenceImages, FlushWritesOnlyTheOutputsWithAColumn) {
  Project project = full_project();
  const OutputSequenceImage before = project.outputSequences;
  uint8_t* record = project.output_sequence(1);
  // Only outputs 3 and 12 get a column, so every other output's bytes must keep the fixture's
  // values.
  for (int k = 1; k <= kOutputCount; ++k) record[output_record::takes_part(k)] = k == 3 || k == 12;
  record[output_record::kSteps] = 2;
  const OutputSequenceImage shown = project.outputSequences;

  OutputSequenceView view = load_output_sequence(project, 1, ',');
  view.cells[0] = {"0,50 s", "50%", "100%"};
  view.cells[1] = {"1,00 s", "0%", "2%"};
  ASSERT_TRUE(flush_output_sequence(project, 1, view));

  OutputSequenceImage expected = shown;
  uint8_t* e = expected.data();
  e[output_record::kImmediateStop] = 1;  // the box writes 0 or 1
  // Percent halves into bytes (50% to 25, 2% to 1), and 0,50 s and 1,00 s become 14 and 19.
  e[output_record::brightness(3, 1)] = 25;
  e[output_record::brightness(12, 1)] = 50;
  e[output_record::brightness(3, 2)] = 0;
  e[output_record::brightness(12, 2)] = 1;
  e[output_record::duration(1)] = 14;
  e[output_record::duration(2)] = 19;
  EXPECT_EQ(project.outputSequences, expected);
  EXPECT_NE(before, expected);
}

TEST(SequenceImages, FlushThatDoesNotFitChangesNothing) {
  Project project = full_project();
  const OutputSequenceImage before = project.outputSequences;
  OutputSequenceView view = load_output_sequence(project, 4, '.');
  ASSERT_FALSE(view.cells.empty());
  view.cells.back()[0] = "30 s";  // beyond 24.6 s
  EXPECT_FALSE(flush_output_sequence(project, 4, view));
  view = load_output_sequence(project, 4, '.');
  // 256 steps do not fit the steps byte.
  view.steps = 256;
  EXPECT_FALSE(flush_output_sequence(project, 4, view));
  EXPECT_EQ(project.outputSequences, before);
}

TEST(SequenceImages, FunctionRunModeAndLoopEnd) {
  struct Case {
    int option;
    bool retriggerable;
    int runMode;
    int loopEnd;
  };
  // 12 steps, loop 3..7: without a loop the loop end becomes the step count.
  for (const Case& c : {Case{0, false, 0, 12}, Case{1, false, 1, 12}, Case{1, true, 5, 12},
                        Case{2, false, 2, 7}, Case{3, true, 7, 7}}) {
    Project project = new_project();
    FunctionSequenceView view = load_function_sequence(project, 5, ',');
    view.steps = 12;
    view.loopStart = 3;
    view.loopEnd = 7;
    view.runMode = c.option;
    view.retriggerable = c.retriggerable;
    ASSERT_TRUE(flush_function_sequence(project, 5, view));
    const uint8_t* record = project.function_sequence(5);
    EXPECT_EQ(record[function_record::kRunMode], c.runMode) << c.option;
    EXPECT_EQ(record[function_record::kLoopEnd], c.loopEnd) << c.option;
    EXPECT_EQ(record[function_record::kSteps], 12);
  }
}

TEST(SequenceImages, FunctionFlushKeepsTheFunctionNumbers) {
  Project project = full_project();
  const uint8_t functionOfStep2 = project.function_sequence(3)[function_record::function(2)];
  FunctionSequenceView view = load_function_sequence(project, 3, ',');
  ASSERT_GE(view.rows.size(), 2u);
  view.rows[1].function = 99;  // the picker writes functions, never the flush
  view.rows[1].on = true;
  view.rows[1].duration = "10,00 s";
  // '10,00 s' becomes duration byte 109.
  ASSERT_TRUE(flush_function_sequence(project, 3, view));
  const uint8_t* record = project.function_sequence(3);
  EXPECT_EQ(record[function_record::function(2)], functionOfStep2);
  EXPECT_EQ(record[function_record::on_off(2)], 1);
  EXPECT_EQ(record[function_record::duration(2)], 109);
}

TEST(SequenceImages, FlushingTheShownSequencesTouchesOnlyThem) {
  Project project = full_project();
  const Project before = project;
  flush_shown_sequences(project, 2, 6);
  for (int n = 1; n <= kSequenceCount; ++n) {
    // The shown output record keeps its steps exactly; its boxes become 0 or 1.
    const int from = n == 2 ? output_record::brightness(1, 1) : 0;
    EXPECT_TRUE(std::equal(project.output_sequence(n) + from, project.output_sequence(n) + 632,
                           before.output_sequence(n) + from))
        << n;
    if (n == 6) continue;
    EXPECT_TRUE(std::equal(project.function_sequence(n), project.function_sequence(n) + 112,
                           before.function_sequence(n)))
        << n;
  }
  const uint8_t* shown = project.function_sequence(6);
  const uint8_t* old = before.function_sequence(6);
  // Flushing keeps only the low three bits of the stored run mode.
  EXPECT_EQ(shown[function_record::kRunMode], old[function_record::kRunMode] & 7);
  if (!run_mode_loops(shown[function_record::kRunMode])) {
    EXPECT_EQ(shown[function_record::kLoopEnd], shown[function_record::kSteps]);
  }
}

TEST(SequenceImages, ServoTextsConvertToWordsAndBytes) {
  // Positions are milliseconds times 750 in a 16-bit word: 2.3 × 750 = 1725, which is 0x06BD.
  // Speeds are seconds times 10 in a byte, so 25,6 s would need 256. Both comma and dot decimals
  // are read.
  EXPECT_EQ(servo_position_word("2,300 ms"), 0x06BD);
  EXPECT_EQ(servo_position_word("1,500 ms"), 1125);
  EXPECT_EQ(servo_position_word("0.700 ms"), 525);
  EXPECT_EQ(servo_position_word("100 ms"), std::nullopt);  // 75000 does not fit 16 bits
  EXPECT_EQ(servo_speed_byte("25,5 s"), 255);
  EXPECT_EQ(servo_speed_byte("0,1 s"), 1);
  EXPECT_EQ(servo_speed_byte("25,6 s"), std::nullopt);
}

TEST(SequenceImages, ServoOptionsAreSettingBits) {
  Project project = new_project();
  set_servo_sequence_options(project, 2, {7, false, true, false});
  // The step count goes into setting value 402.
  EXPECT_EQ(project.cv.integer(402), 7);
  // once false sets this bit and soundWhileMoving false sets cv.bit(6, 3), so both flags are
  // stored inverted; reading back restores them.
  EXPECT_TRUE(project.cv.bit(9, 3));   // "Schleife" of servo 2
  EXPECT_TRUE(project.cv.bit(6, 5));   // extended travel of servo 2
  EXPECT_TRUE(project.cv.bit(6, 3));   // "Sound wenn nicht in Grundstellung" of servo 2
  EXPECT_FALSE(project.cv.bit(6, 4));  // servo 1 untouched
  const ServoSequenceOptions back = servo_sequence_options(project, 2);
  EXPECT_EQ(back.stepCount, 7);
  EXPECT_FALSE(back.once);
  EXPECT_TRUE(back.extendedTravel);
  EXPECT_FALSE(back.soundWhileMoving);
}

}  // namespace
}  // namespace sonarik
