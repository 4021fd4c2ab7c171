#include "image/sequence_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/sequence_images.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik {
namespace {

using testing::new_project;

constexpr int kShown = 3;

// Output sequence `kShown` with `steps` steps in which outputs 3 and 12 take part: step s has
// duration code s, brightness s (output 3) and 50 - s (output 12). Output 5, which does not take
// part, holds 7 in every step.
Project output_project(int steps) {
  Project project = new_project();
  uint8_t* r = project.output_sequence(kShown);
  r[output_record::kSteps] = static_cast<uint8_t>(steps);
  r[output_record::takes_part(3)] = 1;
  r[output_record::takes_part(12)] = 1;
  for (int s = 1; s <= 36; ++s) {
    r[output_record::duration(s)] = static_cast<uint8_t>(s);
    r[output_record::brightness(3, s)] = static_cast<uint8_t>(s);
    r[output_record::brightness(12, s)] = static_cast<uint8_t>(50 - s);
    r[output_record::brightness(5, s)] = 7;
  }
  return project;
}

// The duration code of each step 1..36 (they identify the steps).
std::vector<int> output_steps(const Project& project) {
  std::vector<int> codes;
  for (int s = 1; s <= 36; ++s)
    codes.push_back(project.output_sequence(kShown)[output_record::duration(s)]);
  return codes;
}

std::vector<int> numbers(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (auto [first, last] : runs)
    for (int v = first; v <= last; ++v) out.push_back(v);
  return out;
}

int output_steps_count(const Project& project) {
  return project.output_sequence(kShown)[output_record::kSteps];
}

void expect_brightness_follows_duration(const Project& project) {
  const uint8_t* r = project.output_sequence(kShown);
  for (int s = 1; s <= 36; ++s) {
    EXPECT_EQ(r[output_record::brightness(3, s)], r[output_record::duration(s)]) << s;
    EXPECT_EQ(r[output_record::brightness(12, s)], 50 - r[output_record::duration(s)]) << s;
    EXPECT_EQ(r[output_record::brightness(5, s)], 7) << s;  // no column, never moved
  }
}

TEST(OutputSteps, DeleteMovesTheLaterStepsUp) {
  Project project = output_project(3);
  ASSERT_TRUE(delete_output_step(project, kShown, 1));
  EXPECT_EQ(output_steps_count(project), 2);
  // Steps 2 and 3 moved up; step 3 keeps its bytes, the steps beyond the count are untouched.
  EXPECT_EQ(output_steps(project), numbers({{2, 3}, {3, 36}}));
  expect_brightness_follows_duration(project);
}

TEST(OutputSteps, DeletingTheOnlyStepLeavesIt) {
  Project project = output_project(1);
  const OutputSequenceImage before = project.outputSequences;
  ASSERT_TRUE(delete_output_step(project, kShown, 1));
  EXPECT_EQ(project.outputSequences, before);
}

TEST(OutputSteps, InsertDuplicatesTheStep) {
  Project project = output_project(4);
  ASSERT_TRUE(insert_output_step(project, kShown, 2));
  EXPECT_EQ(output_steps_count(project), 5);
  EXPECT_EQ(output_steps(project), numbers({{1, 2}, {2, 4}, {6, 36}}));
  expect_brightness_follows_duration(project);
}

TEST(OutputSteps, InsertAt36StepsDropsTheLast) {
  Project project = output_project(36);
  ASSERT_TRUE(insert_output_step(project, kShown, 35));
  EXPECT_EQ(output_steps_count(project), 36);
  EXPECT_EQ(output_steps(project), numbers({{1, 35}, {35, 35}}));
  ASSERT_TRUE(insert_output_step(project, kShown, 36));
  EXPECT_EQ(output_steps_count(project), 36);
  EXPECT_EQ(output_steps(project), numbers({{1, 35}, {35, 35}}));
}

TEST(OutputSteps, StepsOutsideTheGridAreRefused) {
  Project project = output_project(4);
  const OutputSequenceImage before = project.outputSequences;
  for (int step : {0, 5, 37}) {
    EXPECT_FALSE(delete_output_step(project, kShown, step)) << step;
    EXPECT_FALSE(insert_output_step(project, kShown, step)) << step;
  }
  EXPECT_EQ(project.outputSequences, before);
}

TEST(OutputSteps, CopyOutputOntoAnother) {
  Project project = output_project(4);
  ASSERT_TRUE(copy_output_to_output(project, kShown, 3, std::string("12")));
  const uint8_t* r = project.output_sequence(kShown);
  for (int s = 1; s <= 36; ++s) EXPECT_EQ(r[output_record::brightness(12, s)], s) << s;
  EXPECT_EQ(r[output_record::takes_part(12)], 1);

  ASSERT_TRUE(copy_output_to_output(project, kShown, 3, std::string(" 9.6 ")));  // rounded: 10
  EXPECT_EQ(r[output_record::takes_part(10)], 1);
  EXPECT_EQ(load_output_sequence(project, kShown, ',').columns, (std::vector<int>{3, 10, 12}));
}

TEST(OutputSteps, CopyWithoutAValidTargetCopiesNothing) {
  Project project = output_project(4);
  const OutputSequenceImage before = project.outputSequences;
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>{}, std::optional<std::string>{""},
        std::optional<std::string>{"0"}, std::optional<std::string>{"17"},
        std::optional<std::string>{"-3"}, std::optional<std::string>{"abc"}}) {
    EXPECT_FALSE(copy_output_to_output(project, kShown, 3, answer)) << answer.value_or("(cancel)");
  }
  EXPECT_EQ(project.outputSequences, before);
}

TEST(OutputSteps, CommittedCellIsFlushed) {
  Project project = output_project(4);
  ASSERT_TRUE(commit_output_cell(project, kShown, 2, 1, "0,50 s"));
  ASSERT_TRUE(commit_output_cell(project, kShown, 2, 3, "100%"));  // output 12
  const uint8_t* r = project.output_sequence(kShown);
  EXPECT_EQ(r[output_record::duration(2)], 14);
  EXPECT_EQ(r[output_record::brightness(12, 2)], 50);
  EXPECT_FALSE(commit_output_cell(project, kShown, 2, 4, "2%"));  // no fourth column
  EXPECT_FALSE(commit_output_cell(project, kShown, 5, 1, "0,50 s"));
}

// Function sequence `kShown` with `steps` steps; step s is function s, on when s is odd,
// duration code 100 + s.
Project function_project(int steps) {
  Project project = new_project();
  uint8_t* r = project.function_sequence(kShown);
  r[function_record::kSteps] = static_cast<uint8_t>(steps);
  for (int s = 1; s <= 36; ++s) {
    r[function_record::function(s)] = static_cast<uint8_t>(s);
    r[function_record::on_off(s)] = s % 2;
    r[function_record::duration(s)] = static_cast<uint8_t>(100 + s);
  }
  return project;
}

std::vector<int> function_steps(const Project& project) {
  std::vector<int> functions;
  const uint8_t* r = project.function_sequence(kShown);
  for (int s = 1; s <= 36; ++s) {
    functions.push_back(r[function_record::function(s)]);
    if (r[function_record::function(s)] == 0) continue;
    EXPECT_EQ(r[function_record::on_off(s)], r[function_record::function(s)] % 2) << s;
    EXPECT_EQ(r[function_record::duration(s)], 100 + r[function_record::function(s)]) << s;
  }
  return functions;
}

TEST(FunctionSteps, DeleteAndInsert) {
  Project project = function_project(5);
  ASSERT_TRUE(delete_function_step(project, kShown, 2));
  EXPECT_EQ(project.function_sequence(kShown)[0], 4);
  EXPECT_EQ(function_steps(project), numbers({{1, 1}, {3, 5}, {5, 36}}));

  ASSERT_TRUE(insert_function_step(project, kShown, 2));
  EXPECT_EQ(project.function_sequence(kShown)[0], 5);
  std::vector<int> expected = {1, 0};
  for (int f : numbers({{3, 36}})) expected.push_back(f);
  EXPECT_EQ(function_steps(project), expected);
  // The blank step: no function, off, 0.01 s.
  const uint8_t* r = project.function_sequence(kShown);
  EXPECT_EQ(r[function_record::on_off(2)], 0);
  EXPECT_EQ(r[function_record::duration(2)], 1);
}

TEST(FunctionSteps, InsertAt36StepsDropsTheLast) {
  Project project = function_project(36);
  ASSERT_TRUE(insert_function_step(project, kShown, 1));
  EXPECT_EQ(project.function_sequence(kShown)[0], 36);
  std::vector<int> expected = {0};
  for (int f : numbers({{1, 35}})) expected.push_back(f);
  EXPECT_EQ(function_steps(project), expected);
}

TEST(FunctionSteps, DeletingTheOnlyStepLeavesIt) {
  Project project = function_project(1);
  const FunctionSequenceImage before = project.functionSequences;
  ASSERT_TRUE(delete_function_step(project, kShown, 1));
  EXPECT_EQ(project.functionSequences, before);
  EXPECT_FALSE(delete_function_step(project, kShown, 2));
}

TEST(FunctionSteps, ToggleAndChooseFunction) {
  Project project = function_project(4);
  ASSERT_TRUE(toggle_function_step(project, kShown, 1));
  EXPECT_EQ(project.function_sequence(kShown)[function_record::on_off(1)], 0);
  ASSERT_TRUE(toggle_function_step(project, kShown, 1));
  EXPECT_EQ(project.function_sequence(kShown)[function_record::on_off(1)], 1);

  EXPECT_TRUE(choose_step_function(project, kShown, 2, 172));
  EXPECT_FALSE(choose_step_function(project, kShown, 2, 172));  // the same: no change
  EXPECT_EQ(project.function_sequence(kShown)[function_record::function(2)], 172);
  EXPECT_EQ(function_sequence_start_function(kShown), 132);

  ASSERT_TRUE(commit_function_duration(project, kShown, 3, "100,00 s"));
  EXPECT_EQ(project.function_sequence(kShown)[function_record::duration(3)], 199);
}

// Servo `servo` with `steps` steps whose texts name the step: "1,0s ms" and "0,s s".
Project servo_project(int servo, int steps) {
  Project project = new_project();
  project.cv.set(servo_step_count_cv(servo), steps);
  for (int s = 1; s <= kServoSteps; ++s) {
    project.servoSequence[s - 1][servo_position_column(servo)] = "1," + std::to_string(s) + " ms";
    project.servoSequence[s - 1][servo_speed_column(servo)] = "0," + std::to_string(s) + " s";
  }
  return project;
}

std::vector<std::string> servo_positions(const Project& project, int servo) {
  std::vector<std::string> texts;
  for (const auto& step : project.servoSequence) {
    texts.push_back(step[servo_position_column(servo)]);
    const std::string digits = step[servo_position_column(servo)].substr(2);
    EXPECT_EQ(step[servo_speed_column(servo)], "0," + digits.substr(0, digits.size() - 3) + " s");
  }
  return texts;
}

std::vector<std::string> servo_texts(std::initializer_list<int> steps) {
  std::vector<std::string> texts;
  for (int s : steps) texts.push_back("1," + std::to_string(s) + " ms");
  return texts;
}

TEST(ServoSteps, DeleteAndInsertWithinTenSteps) {
  Project project = servo_project(2, 4);
  const ServoSequence untouched = project.servoSequence;
  ASSERT_TRUE(delete_servo_step(project, 2, 2));
  EXPECT_EQ(project.cv.integer(402), 3);
  EXPECT_EQ(servo_positions(project, 2), servo_texts({1, 3, 4, 4, 5, 6, 7, 8, 9, 10}));
  for (int s = 0; s < kServoSteps; ++s) {
    EXPECT_EQ(project.servoSequence[s][kServo1Position], untouched[s][kServo1Position]);
    EXPECT_EQ(project.servoSequence[s][kServo1Speed], untouched[s][kServo1Speed]);
  }

  ASSERT_TRUE(insert_servo_step(project, 2, 1));
  EXPECT_EQ(project.cv.integer(402), 4);
  EXPECT_EQ(servo_positions(project, 2), servo_texts({1, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ServoSteps, InsertAtTenStepsDropsTheLast) {
  Project project = servo_project(1, 10);
  ASSERT_TRUE(insert_servo_step(project, 1, 10));
  EXPECT_EQ(project.cv.integer(401), 10);
  EXPECT_EQ(servo_positions(project, 1), servo_texts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_TRUE(insert_servo_step(project, 1, 3));
  EXPECT_EQ(servo_positions(project, 1), servo_texts({1, 2, 3, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(insert_servo_step(project, 1, 11));
}

TEST(ServoSteps, CommitWritesTheTextAndOneDecimalMarkForAll) {
  Project project = servo_project(1, 3);
  ASSERT_TRUE(commit_servo_cell(project, 1, 3, 1, "2,000 ms", ','));
  ASSERT_TRUE(commit_servo_cell(project, 1, 3, 2, "25,5 s", ','));
  EXPECT_EQ(project.servoSequence[2][kServo1Position], "2,000 ms");
  EXPECT_EQ(project.servoSequence[2][kServo1Speed], "25,5 s");
  EXPECT_FALSE(commit_servo_cell(project, 1, 4, 1, "2,000 ms", ','));
  // A user whose mark is the point edits servo 2: the texts written with the comma follow.
  project.servoSequence[0][kServo2Position] = "1,500 ms";
  ASSERT_TRUE(commit_servo_cell(project, 2, 1, 2, "0.2 s", '.'));
  EXPECT_EQ(project.servoSequence[0][kServo2Speed], "0.2 s");
  EXPECT_EQ(project.servoSequence[0][kServo2Position], "1.500 ms");
  EXPECT_EQ(project.servoSequence[2][kServo1Position], "2.000 ms");
  EXPECT_EQ(project.servoSequence[2][kServo1Speed], "25.5 s");
}

TEST(SequenceLists, EntriesAndTheEntryEachOpensAt) {
  struct Case {
    SequenceList list;
    const char* cell;
    size_t count;
    const char* first;
    const char* last;
    int selected;
  };
  const Case cases[] = {
      {SequenceList::OutputDuration, "0,50 s", 255, "0,01 s", "24,60 s", 13},
      {SequenceList::OutputDuration, "0,05 s", 255, "0,01 s", "24,60 s", 4},
      {SequenceList::Brightness, "40%", 51, "0%", "100%", 20},
      {SequenceList::Brightness, "102%", 51, "0%", "100%", -1},
      {SequenceList::FunctionDuration, "10,00 s", 249, "0,01 s", "600,00 s", 108},
      {SequenceList::FunctionDuration, "100,00 s", 249, "0,01 s", "600,00 s", 198},
      {SequenceList::ServoPosition, "1,500 ms", 101, "1,000 ms", "2,000 ms", 50},
      {SequenceList::ServoPosition, "2,3 ms", 101, "1,000 ms", "2,000 ms", 100},
      {SequenceList::ServoPosition, "0,700 ms", 101, "1,000 ms", "2,000 ms", 0},
      {SequenceList::ServoPositionExtended, "2,300 ms", 161, "0,700 ms", "2,300 ms", 160},
      {SequenceList::ServoPositionExtended, "0,600 ms", 161, "0,700 ms", "2,300 ms", -1},
      {SequenceList::ServoSpeed, "0,1 s", 255, "0,1 s", "25,5 s", 0},
      {SequenceList::ServoSpeed, "25,5 s", 255, "0,1 s", "25,5 s", 254},
  };
  for (const Case& c : cases) {
    const DropDownList list = drop_down_list(c.list, c.cell, ',');
    ASSERT_EQ(list.entries.size(), c.count) << c.cell;
    EXPECT_EQ(list.entries.front(), c.first) << c.cell;
    EXPECT_EQ(list.entries.back(), c.last) << c.cell;
    EXPECT_EQ(list.selected, c.selected) << c.cell;
  }
  // Every list opens at the entry of its own texts.
  for (SequenceList list : {SequenceList::OutputDuration, SequenceList::Brightness,
                            SequenceList::FunctionDuration, SequenceList::ServoPosition,
                            SequenceList::ServoPositionExtended, SequenceList::ServoSpeed}) {
    const std::vector<std::string> entries = drop_down_entries(list, '.');
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(drop_down_position(list, entries[i]), static_cast<int>(i)) << entries[i];
  }
}

TEST(SequenceLists, ServoTravelChoosesThePositionList) {
  Project project = new_project();
  EXPECT_EQ(servo_position_list(project, 2), SequenceList::ServoPosition);
  project.cv.set_bit(6, 5, true);
  EXPECT_EQ(servo_position_list(project, 2), SequenceList::ServoPositionExtended);
  EXPECT_EQ(servo_position_list(project, 1), SequenceList::ServoPosition);
}

TEST(SequenceTexts, CellsHeadingsAndColours) {
  const LanguageTable texts = LanguageTable::numbered();
  EXPECT_EQ(brightness_cell_text(20), "40%");
  EXPECT_EQ(switch_cell_text(true, texts), "<121>");
  EXPECT_EQ(switch_cell_text(false, texts), "<120>");
  EXPECT_EQ(output_grid_headings({3, 12}, texts),
            (std::vector<std::string>{"<429>", "<433>", "<51> 3", "<51> 12"}));
  EXPECT_EQ(output_of_column_heading("<51> 3"), 3);
  EXPECT_EQ(output_of_column_heading("Ausgang 12"), 12);
  EXPECT_EQ(output_of_column_heading("Ausgang"), 0);
  EXPECT_EQ(function_grid_headings(texts),
            (std::vector<std::string>{"<429>", "<607>", "<627>", "<433>"}));
  EXPECT_EQ(step_number_text(7), "07");
  EXPECT_EQ(output_step_colour(1, 2, 4), StepColour::OutsideLoop);
  EXPECT_EQ(output_step_colour(4, 2, 4), StepColour::InsideLoop);
  EXPECT_EQ(output_step_colour(5, 2, 4), StepColour::OutsideLoop);
  EXPECT_EQ(function_step_colour(3, 2, 4, kRunOnceImmediateStop), StepColour::White);
  EXPECT_EQ(function_step_colour(3, 2, 4, kRunLoopImmediateStop), StepColour::InsideLoop);
}

}  // namespace
}  // namespace sonarik
