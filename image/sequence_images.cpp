/*
 * Converts between the project's output and function sequence records and the editors' views of
 * them, and turns servo sequence settings and texts into CV bits, words and bytes. A load reads a
 * record's fields into a view and then builds the grid from the same record. A flush copies the
 * record into a temporary array, checks and writes the view into that copy, and copies it back
 * only when every value fits. Record numbers are checked before any record pointer is taken, so an
 * out-of-range number throws std::out_of_range instead of reaching the project's arrays.
 */
#include "image/sequence_images.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "core/defaults.h"
#include "core/text.h"
#include "image/duration_code.h"

namespace sonarik {
namespace {

// Every public function that touches an output or function record calls this first, so a bad
// number throws before a record pointer is taken.
void check_sequence_number(int n) {
  if (n < 1 || n > kSequenceCount) throw std::out_of_range("sequence number out of range");
}

void check_servo_number(int servo) {
  if (servo < 1 || servo > kServoSequenceCount) throw std::out_of_range("servo out of range");
}

// Takes long long so that results of rounding, including negative ones or values far above 255,
// are rejected rather than wrapped into a byte.
bool fits_byte(long long value) {
  return value >= 0 && value <= 255;
}

// A field of the page counts as 0 when it does not give a byte, as the grids' build reads it.
int field_or_zero(int value) {
  // For example -3 or 300 both read as 0, and so give an empty grid.
  return fits_byte(value) ? value : 0;
}

// The record value of a brightness cell: its leading number halved.
long long brightness_value(std::string_view cell) {
  // Worked through the half-to-even rounding: "40%" gives 20, "41%" gives 20.5 and rounds to 20,
  // "43%" gives 21.5 and rounds to 22.
  return round_half_even(number_rule(cell) / 2);
}

std::string image_bytes(std::span<const uint8_t> image) {
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// Temporary records into which a flush writes before it commits, so a value that does not fit
// leaves the project's record as it was.
using OutputRecord = std::array<uint8_t, kOutputSequenceRecordSize>;
using FunctionRecord = std::array<uint8_t, kFunctionSequenceRecordSize>;

// Fails on more rows than the step limit, on a column output outside 1..kOutputCount, or on a row
// whose cell count is not one duration plus one brightness per column. The record may be half
// written on failure, which is harmless because the caller's copy is discarded.
bool write_output_grid(const OutputSequenceView& view, OutputRecord& record) {
  if (view.cells.size() > static_cast<size_t>(kSequenceStepLimit)) return false;
  for (int output : view.columns) {
    if (output < 1 || output > kOutputCount) return false;
  }
  for (size_t row = 0; row < view.cells.size(); ++row) {
    const std::vector<std::string>& cells = view.cells[row];
    if (cells.size() != 1 + view.columns.size()) return false;
    const int step = static_cast<int>(row) + 1;
    for (size_t c = 0; c < view.columns.size(); ++c) {
      // Cell 0 holds the duration, so brightness cells start at index 1.
      const long long value = brightness_value(cells[c + 1]);
      if (!fits_byte(value)) return false;
      record[output_record::brightness(view.columns[c], step)] = static_cast<uint8_t>(value);
    }
    const std::optional<uint8_t> code = encode_duration_text(DurationTable::Output, cells[0]);
    if (!code) return false;
    record[output_record::duration(step)] = *code;
  }
  return true;
}

// Writes only the on/off byte and the duration code of each step; the function number byte keeps
// the value it had.
bool write_function_grid(const FunctionSequenceView& view, FunctionRecord& record) {
  if (view.rows.size() > static_cast<size_t>(kSequenceStepLimit)) return false;
  for (size_t row = 0; row < view.rows.size(); ++row) {
    const int step = static_cast<int>(row) + 1;
    const std::optional<uint8_t> code =
        encode_duration_text(DurationTable::Function, view.rows[row].duration);
    if (!code) return false;
    record[function_record::on_off(step)] = view.rows[row].on ? 1 : 0;
    record[function_record::duration(step)] = *code;
  }
  return true;
}

}  // namespace

std::string output_sequence_image_bytes(const Project& project) {
  return image_bytes(project.outputSequences);
}

std::string function_sequence_image_bytes(const Project& project) {
  return image_bytes(project.functionSequences);
}

OutputSequenceImage default_output_sequence_image() {
  // A scratch project is used only for its images; each of the eight records is reset to its
  // default and the rest of the project is dropped.
  Project scratch;
  for (int n = 1; n <= kSequenceCount; ++n) reset_output_sequence(scratch, n);
  return scratch.outputSequences;
}

FunctionSequenceImage default_function_sequence_image() {
  Project scratch;
  for (int n = 1; n <= kSequenceCount; ++n) reset_function_sequence(scratch, n);
  return scratch.functionSequences;
}

std::string brightness_cell_text(int recordValue) {
  return std::to_string(recordValue * 2) + "%";
}

int grid_step_count(int steps) {
  // Example: a field of 40 gives min(40, 36) = 36 rows, and a field of 300 or -1 gives 0 rows.
  return std::min(field_or_zero(steps), kSequenceStepLimit);
}

// The fields get the raw record bytes, so a step count above the grid limit stays in the field
// even though the grid shows fewer rows.
OutputSequenceView load_output_sequence(const Project& project, int shown, char decimalMark) {
  check_sequence_number(shown);
  const uint8_t* record = project.output_sequence(shown);
  OutputSequenceView view;
  view.steps = record[output_record::kSteps];
  view.loopStart = record[output_record::kLoopStart];
  view.loopEnd = record[output_record::kLoopEnd];
  view.immediateStop = record[output_record::kImmediateStop] != 0;
  for (int k = 1; k <= kOutputCount; ++k)
    view.outputs[k - 1] = record[output_record::takes_part(k)] != 0;
  build_output_sequence_grid(project, shown, view, decimalMark);
  return view;
}

// The record is only read here. Ticking an output box and rebuilding shows the brightness already
// stored for that output, because the cells come from the record and not from the old grid.
void build_output_sequence_grid(const Project& project, int shown, OutputSequenceView& view,
                                char decimalMark) {
  check_sequence_number(shown);
  const uint8_t* record = project.output_sequence(shown);
  view.columns.clear();
  for (int k = 1; k <= kOutputCount; ++k)
    if (view.outputs[k - 1]) view.columns.push_back(k);
  const int steps = grid_step_count(view.steps);
  view.cells.assign(steps, {});
  for (int s = 1; s <= steps; ++s) {
    std::vector<std::string>& row = view.cells[s - 1];
    row.push_back(
        duration_code_text(DurationTable::Output, record[output_record::duration(s)], decimalMark));
    for (int k : view.columns)
      row.push_back(brightness_cell_text(record[output_record::brightness(k, s)]));
  }
}

// Starting from a copy of the current record keeps the bytes of outputs without a column and of
// steps beyond the grid. The target is only written at the final copy, after all checks pass.
bool flush_output_sequence(Project& project, int shown, const OutputSequenceView& view) {
  check_sequence_number(shown);
  uint8_t* target = project.output_sequence(shown);
  OutputRecord record;
  std::copy_n(target, record.size(), record.begin());
  // Only these three fields can fail. The stop box and output boxes always become 0 or 1.
  for (int field : {view.steps, view.loopStart, view.loopEnd})
    if (!fits_byte(field)) return false;
  record[output_record::kSteps] = static_cast<uint8_t>(view.steps);
  record[output_record::kLoopStart] = static_cast<uint8_t>(view.loopStart);
  record[output_record::kLoopEnd] = static_cast<uint8_t>(view.loopEnd);
  record[output_record::kImmediateStop] = view.immediateStop ? 1 : 0;
  for (int k = 1; k <= kOutputCount; ++k)
    record[output_record::takes_part(k)] = view.outputs[k - 1] ? 1 : 0;
  if (!write_output_grid(view, record)) return false;
  std::copy(record.begin(), record.end(), target);
  return true;
}

FunctionSequenceView load_function_sequence(const Project& project, int shown, char decimalMark) {
  check_sequence_number(shown);
  const uint8_t* record = project.function_sequence(shown);
  FunctionSequenceView view;
  view.steps = record[function_record::kSteps];
  view.loopStart = record[function_record::kLoopStart];
  view.loopEnd = record[function_record::kLoopEnd];
  // Example: a byte of 6 gives run mode 2 (loop) with retriggerable set. Bits above bit 2 are not
  // kept in the view.
  view.runMode = record[function_record::kRunMode] & 3;
  view.retriggerable = (record[function_record::kRunMode] & kRunModeRetriggerBit) != 0;
  build_function_sequence_grid(project, shown, view, decimalMark);
  return view;
}

void build_function_sequence_grid(const Project& project, int shown, FunctionSequenceView& view,
                                  char decimalMark) {
  check_sequence_number(shown);
  const uint8_t* record = project.function_sequence(shown);
  const int steps = grid_step_count(view.steps);
  view.rows.assign(steps, {});
  for (int s = 1; s <= steps; ++s) {
    FunctionSequenceStep& row = view.rows[s - 1];
    row.function = record[function_record::function(s)];
    row.on = record[function_record::on_off(s)] != 0;
    row.duration = duration_code_text(DurationTable::Function, record[function_record::duration(s)],
                                      decimalMark);
  }
}

bool flush_function_sequence(Project& project, int shown, const FunctionSequenceView& view) {
  check_sequence_number(shown);
  uint8_t* target = project.function_sequence(shown);
  FunctionRecord record;
  std::copy_n(target, record.size(), record.begin());
  for (int field : {view.steps, view.loopStart, view.loopEnd})
    if (!fits_byte(field)) return false;
  // Rejects run modes outside 0..3 before anything is written. The retrigger bit is then added to
  // the mode, so a looping mode 2 that is retriggerable is stored as 6.
  if (view.runMode < kRunOnce || view.runMode > kRunLoopImmediateStop) return false;
  const int runMode = view.runMode + (view.retriggerable ? kRunModeRetriggerBit : 0);
  record[function_record::kSteps] = static_cast<uint8_t>(view.steps);
  record[function_record::kLoopStart] = static_cast<uint8_t>(view.loopStart);
  // Without a loop the module plays to the last step; the loop end field is not used then.
  record[function_record::kLoopEnd] =
      static_cast<uint8_t>(run_mode_loops(runMode) ? view.loopEnd : view.steps);
  record[function_record::kRunMode] = static_cast<uint8_t>(runMode);
  if (!write_function_grid(view, record)) return false;
  std::copy(record.begin(), record.end(), target);
  return true;
}

void flush_shown_sequences(Project& project, int shownOutput, int shownFunction) {
  // Every record value survives the texts of its view, so these flushes cannot fail.
  flush_output_sequence(project, shownOutput, load_output_sequence(project, shownOutput, '.'));
  flush_function_sequence(project, shownFunction,
                          load_function_sequence(project, shownFunction, '.'));
}

int servo_step_count_cv(int servo) {
  check_servo_number(servo);
  // Servo 1 gives CV401 and servo 2 gives CV402.
  return 400 + servo;
}

ServoColumn servo_position_column(int servo) {
  check_servo_number(servo);
  return servo == 1 ? kServo1Position : kServo2Position;
}

ServoColumn servo_speed_column(int servo) {
  check_servo_number(servo);
  return servo == 1 ? kServo1Speed : kServo2Speed;
}

namespace {

// Bit of servo 1; servo 2 uses the next bit.
constexpr int kServoOptionsCv = 6;
constexpr int kSoundWhenNotHomeBit = 2;
constexpr int kExtendedTravelBit = 4;
// Servo 1 uses the named bit and servo 2 the bit above it, which is why the option functions add
// servo - 1.
constexpr int kServoSequenceCv = 9;
constexpr int kServoLoopBit = 2;

}  // namespace

// "Einmal" and "Sound bei Servobewegung" are stored inverted: a set bit means loop, or sound when
// not in the home position.
ServoSequenceOptions servo_sequence_options(const Project& project, int servo) {
  check_servo_number(servo);
  const int offset = servo - 1;
  ServoSequenceOptions options;
  options.stepCount = project.cv.integer(servo_step_count_cv(servo));
  options.once = !project.cv.bit(kServoSequenceCv, kServoLoopBit + offset);
  options.extendedTravel = project.cv.bit(kServoOptionsCv, kExtendedTravelBit + offset);
  options.soundWhileMoving = !project.cv.bit(kServoOptionsCv, kSoundWhenNotHomeBit + offset);
  return options;
}

// Mirrors servo_sequence_options bit for bit. The step count is written as given, with no range
// check here.
void set_servo_sequence_options(Project& project, int servo, const ServoSequenceOptions& options) {
  check_servo_number(servo);
  const int offset = servo - 1;
  project.cv.set(servo_step_count_cv(servo), options.stepCount);
  project.cv.set_bit(kServoSequenceCv, kServoLoopBit + offset, !options.once);
  project.cv.set_bit(kServoOptionsCv, kExtendedTravelBit + offset, options.extendedTravel);
  project.cv.set_bit(kServoOptionsCv, kSoundWhenNotHomeBit + offset, !options.soundWhileMoving);
}

std::optional<uint16_t> servo_position_word(std::string_view text) {
  // The module counts servo time in units of 4/3 microseconds.
  const long long microseconds = round_half_even(parse_decimal(text) * 1000);
  const long long word = round_half_even(static_cast<double>(microseconds) * 0.75);
  // The largest accepted time is 65535 / 0.75 = 87380 microseconds. Negative times are rejected
  // too.
  if (word < 0 || word > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(word);
}

std::optional<uint8_t> servo_speed_byte(std::string_view text) {
  // Example: 0.1 s gives 1 and 25.5 s gives 255, while 25.6 s gives 256 and is refused.
  const long long tenths = round_half_even(parse_decimal(text) * 10);
  if (!fits_byte(tenths)) return std::nullopt;
  return static_cast<uint8_t>(tenths);
}

}  // namespace sonarik
