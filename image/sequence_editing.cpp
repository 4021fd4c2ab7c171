#include "image/sequence_editing.h"

#include <algorithm>
#include <stdexcept>

#include "core/text.h"
#include "image/duration_code.h"
#include "image/function_catalogue.h"
#include "image/sequence_images.h"

namespace sonarik {
namespace {

constexpr uint8_t kBlankStepDuration = 1;  // 0.01 s

// The decimal mark does not matter where a view is only loaded to be flushed again: every
// text is read back with either mark.
constexpr char kAnyMark = '.';

// The grid's steps of an output or function record (at most 36).
int record_grid_steps(const uint8_t* record) {
  return grid_step_count(record[0]);
}

void step_count_down(uint8_t& steps) {
  if (steps > 1) --steps;
}

void step_count_up(uint8_t& steps) {
  if (steps < kSequenceStepLimit) ++steps;
}

bool is_grid_step(int step, int steps) {
  return step >= 1 && step <= steps;
}

void check_sequence_number(int n) {
  if (n < 1 || n > kSequenceCount) throw std::out_of_range("sequence number out of range");
}

// One byte of every step: step s holds it at first + stride * (s - 1).
struct StepByte {
  int first;
  int stride;
  int at(int step) const { return first + stride * (step - 1); }
};

// Moves steps [step + 1, last] one up.
void move_steps_up(uint8_t* record, int step, int last, StepByte byte) {
  for (int s = step; s < last; ++s) record[byte.at(s)] = record[byte.at(s + 1)];
}

// Moves steps [step, last] one down; a step that would pass the 36th is lost.
void move_steps_down(uint8_t* record, int step, int last, StepByte byte) {
  for (int s = std::min(last, kSequenceStepLimit - 1); s >= step; --s)
    record[byte.at(s + 1)] = record[byte.at(s)];
}

// The bytes of an output step that its grid row shows: the duration and the brightness of
// every output that takes part (only they have a column).
std::vector<StepByte> output_step_bytes(const uint8_t* record) {
  std::vector<StepByte> bytes = {{output_record::duration(1), 1}};
  for (int k = 1; k <= kOutputCount; ++k) {
    if (record[output_record::takes_part(k)] != 0)
      bytes.push_back({output_record::brightness(k, 1), 1});
  }
  return bytes;
}

constexpr StepByte kFunctionStepBytes[] = {
    {function_record::function(1), function_record::kStepSize},
    {function_record::on_off(1), function_record::kStepSize},
    {function_record::duration(1), function_record::kStepSize},
};

int servo_steps(const Project& project, int servo) {
  return std::clamp(project.cv.integer(servo_step_count_cv(servo)), 0, kServoSteps);
}

void set_servo_steps(Project& project, int servo, int steps) {
  project.cv.set(servo_step_count_cv(servo), steps);
}

void copy_servo_step(ServoSequence& sequence, int servo, int from, int to) {
  for (ServoColumn column : {servo_position_column(servo), servo_speed_column(servo)})
    sequence[to - 1][column] = sequence[from - 1][column];
}

std::vector<std::string> duration_entries(DurationTable table, char decimalMark) {
  std::vector<std::string> entries;
  const int count = duration_list_size(table);
  entries.reserve(count);
  for (int code = 1; code <= count; ++code)
    entries.push_back(duration_code_text(table, code, decimalMark));
  return entries;
}

int position_within(long long position, size_t count) {
  return position >= 0 && position < static_cast<long long>(count) ? static_cast<int>(position)
                                                                   : -1;
}

// The servo lists: entry i (from 0) is (first + i) / divisor, and a cell of value v opens the
// entry v * divisor - first.
struct ServoListShape {
  int count;
  int first;
  double divisor;
  int decimals;
  const char* unit;

  std::vector<std::string> entries(char decimalMark) const {
    std::vector<std::string> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
      list.push_back(format_fixed((first + i) / divisor, decimals, decimalMark) + unit);
    return list;
  }
  long long position(double value) const { return round_half_even(value * divisor - first); }
};
constexpr ServoListShape kServoPositionShape = {101, 100, 100, 3, " ms"};  // 1.000 .. 2.000 ms
constexpr ServoListShape kServoExtendedShape = {161, 70, 100, 3, " ms"};   // 0.700 .. 2.300 ms
constexpr ServoListShape kServoSpeedShape = {255, 1, 10, 1, " s"};         // 0.1 .. 25.5 s
constexpr int kBrightnessEntries = 51;

}  // namespace

bool delete_output_step(Project& project, int shown, int step) {
  check_sequence_number(shown);
  uint8_t* record = project.output_sequence(shown);
  const int steps = record_grid_steps(record);
  if (!is_grid_step(step, steps)) return false;
  for (StepByte byte : output_step_bytes(record)) move_steps_up(record, step, steps, byte);
  step_count_down(record[output_record::kSteps]);
  return true;
}

bool insert_output_step(Project& project, int shown, int step) {
  check_sequence_number(shown);
  uint8_t* record = project.output_sequence(shown);
  const int steps = record_grid_steps(record);
  if (!is_grid_step(step, steps)) return false;
  for (StepByte byte : output_step_bytes(record)) move_steps_down(record, step, steps, byte);
  step_count_up(record[output_record::kSteps]);
  return true;
}

bool delete_function_step(Project& project, int shown, int step) {
  check_sequence_number(shown);
  uint8_t* record = project.function_sequence(shown);
  const int steps = record_grid_steps(record);
  if (!is_grid_step(step, steps)) return false;
  for (StepByte byte : kFunctionStepBytes) move_steps_up(record, step, steps, byte);
  step_count_down(record[function_record::kSteps]);
  return true;
}

bool insert_function_step(Project& project, int shown, int step) {
  check_sequence_number(shown);
  uint8_t* record = project.function_sequence(shown);
  const int steps = record_grid_steps(record);
  if (!is_grid_step(step, steps)) return false;
  for (StepByte byte : kFunctionStepBytes) move_steps_down(record, step, steps, byte);
  record[function_record::function(step)] = 0;
  record[function_record::on_off(step)] = 0;
  record[function_record::duration(step)] = kBlankStepDuration;
  step_count_up(record[function_record::kSteps]);
  return true;
}

bool delete_servo_step(Project& project, int servo, int step) {
  const int steps = servo_steps(project, servo);
  if (!is_grid_step(step, steps)) return false;
  for (int s = step; s < steps; ++s) copy_servo_step(project.servoSequence, servo, s + 1, s);
  if (steps > 1) set_servo_steps(project, servo, steps - 1);
  return true;
}

bool insert_servo_step(Project& project, int servo, int step) {
  const int steps = servo_steps(project, servo);
  if (!is_grid_step(step, steps)) return false;
  for (int s = std::min(steps, kServoSteps - 1); s >= step; --s)
    copy_servo_step(project.servoSequence, servo, s, s + 1);
  if (steps < kServoSteps) set_servo_steps(project, servo, steps + 1);
  return true;
}

bool copy_output_to_output(Project& project, int shown, int source,
                           const std::optional<std::string>& answer) {
  check_sequence_number(shown);
  if (source < 1 || source > kOutputCount || !answer) return false;
  const long long target = round_half_even(number_rule(*answer));
  if (target < 1 || target > kOutputCount) return false;
  const int t = static_cast<int>(target);
  uint8_t* record = project.output_sequence(shown);
  for (int s = 1; s <= kSequenceStepLimit; ++s)
    record[output_record::brightness(t, s)] = record[output_record::brightness(source, s)];
  record[output_record::takes_part(t)] = 1;
  return true;
}

bool commit_output_cell(Project& project, int shown, int step, int column, std::string_view text) {
  OutputSequenceView view = load_output_sequence(project, shown, kAnyMark);
  if (!is_grid_step(step, static_cast<int>(view.cells.size()))) return false;
  std::vector<std::string>& row = view.cells[step - 1];
  if (column < 1 || column > static_cast<int>(row.size())) return false;
  row[column - 1] = std::string(text);
  return flush_output_sequence(project, shown, view);
}

bool commit_function_duration(Project& project, int shown, int step, std::string_view text) {
  FunctionSequenceView view = load_function_sequence(project, shown, kAnyMark);
  if (!is_grid_step(step, static_cast<int>(view.rows.size()))) return false;
  view.rows[step - 1].duration = std::string(text);
  return flush_function_sequence(project, shown, view);
}

bool commit_servo_cell(Project& project, int servo, int step, int column, std::string_view text,
                       char decimalMark) {
  if (!is_grid_step(step, servo_steps(project, servo))) return false;
  if (column != 1 && column != 2) return false;
  const ServoColumn target = column == 1 ? servo_position_column(servo) : servo_speed_column(servo);
  project.servoSequence[step - 1][target] = std::string(text);
  for (auto& texts : project.servoSequence)
    for (std::string& t : texts)
      std::replace_if(
          t.begin(), t.end(), [](char c) { return c == ',' || c == '.'; }, decimalMark);
  return true;
}

bool toggle_function_step(Project& project, int shown, int step) {
  FunctionSequenceView view = load_function_sequence(project, shown, kAnyMark);
  if (!is_grid_step(step, static_cast<int>(view.rows.size()))) return false;
  view.rows[step - 1].on = !view.rows[step - 1].on;
  return flush_function_sequence(project, shown, view);
}

bool choose_step_function(Project& project, int shown, int step, int function) {
  check_sequence_number(shown);
  uint8_t* record = project.function_sequence(shown);
  if (!is_grid_step(step, record_grid_steps(record))) return false;
  if (function < 0 || function >= kFunctionCount) return false;
  uint8_t& byte = record[function_record::function(step)];
  const bool differs = byte != function;
  byte = static_cast<uint8_t>(function);
  return differs;
}

int function_sequence_start_function(int shown) {
  return 130 + (shown - 1);
}

const std::string& switch_cell_text(bool on, const LanguageTable& texts) {
  return texts.text(on ? 121 : 120);
}

std::string output_column_heading(int output, const LanguageTable& texts) {
  return texts.text(51) + " " + std::to_string(output);
}

int output_of_column_heading(std::string_view heading) {
  const std::string_view lastTwo = heading.substr(heading.size() < 2 ? 0 : heading.size() - 2);
  return static_cast<int>(round_half_even(number_rule(lastTwo)));
}

std::vector<std::string> output_grid_headings(const std::vector<int>& columns,
                                              const LanguageTable& texts) {
  std::vector<std::string> headings = {texts.text(429), texts.text(433)};
  for (int k : columns) headings.push_back(output_column_heading(k, texts));
  return headings;
}

std::vector<std::string> function_grid_headings(const LanguageTable& texts) {
  return {texts.text(429), texts.text(607), texts.text(627), texts.text(433)};
}

std::vector<std::string> servo_grid_headings(const LanguageTable& texts) {
  return {texts.text(429), texts.text(383), texts.text(433)};
}

std::string step_number_text(int step) {
  return zero_pad(step, 2);
}

StepColour output_step_colour(int step, int loopStart, int loopEnd) {
  return step < loopStart || step > loopEnd ? StepColour::OutsideLoop : StepColour::InsideLoop;
}

StepColour function_step_colour(int step, int loopStart, int loopEnd, int runMode) {
  if (!run_mode_loops(runMode)) return StepColour::White;
  return output_step_colour(step, loopStart, loopEnd);
}

std::vector<std::string> drop_down_entries(SequenceList list, char decimalMark) {
  switch (list) {
    case SequenceList::OutputDuration:
      return duration_entries(DurationTable::Output, decimalMark);
    case SequenceList::FunctionDuration:
      return duration_entries(DurationTable::Function, decimalMark);
    case SequenceList::Brightness: {
      std::vector<std::string> entries;
      for (int i = 0; i < kBrightnessEntries; ++i) entries.push_back(brightness_cell_text(i));
      return entries;
    }
    case SequenceList::ServoPosition:
      return kServoPositionShape.entries(decimalMark);
    case SequenceList::ServoPositionExtended:
      return kServoExtendedShape.entries(decimalMark);
    case SequenceList::ServoSpeed:
      return kServoSpeedShape.entries(decimalMark);
  }
  return {};
}

int drop_down_position(SequenceList list, std::string_view cell) {
  const double v = parse_decimal(cell);
  switch (list) {
    case SequenceList::OutputDuration:
      return duration_list_position(DurationTable::Output, v);
    case SequenceList::FunctionDuration:
      return duration_list_position(DurationTable::Function, v);
    case SequenceList::Brightness:
      return position_within(round_half_even(number_rule(cell) / 2), kBrightnessEntries);
    case SequenceList::ServoPosition:
      // A position beyond normal travel opens at the nearest end.
      return static_cast<int>(
          std::clamp<long long>(kServoPositionShape.position(v), 0, kServoPositionShape.count - 1));
    case SequenceList::ServoPositionExtended:
      return position_within(kServoExtendedShape.position(v), kServoExtendedShape.count);
    case SequenceList::ServoSpeed:
      return position_within(kServoSpeedShape.position(v), kServoSpeedShape.count);
  }
  return -1;
}

DropDownList drop_down_list(SequenceList list, std::string_view cell, char decimalMark) {
  return {drop_down_entries(list, decimalMark), drop_down_position(list, cell)};
}

SequenceList servo_position_list(const Project& project, int servo) {
  return servo_sequence_options(project, servo).extendedTravel ? SequenceList::ServoPositionExtended
                                                               : SequenceList::ServoPosition;
}

}  // namespace sonarik
