/*
 * Reads and writes the header bytes of output and function sequence records: step count, loop
 * bounds, take-part flags, immediate stop and the run-mode byte. record_of returns the raw byte
 * record of sequence 1..kSequenceCount, or throws out_of_range, and each accessor indexes it with
 * the output_record or function_record offsets. Writes to a function record's step count, loop
 * bounds or run mode end with keep_function_loop_end, so the loop end follows the step count
 * whenever the mode does not loop.
 */
#include "image/sequence_fields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/sequence_records.h"
#include "image/sequence_images.h"

namespace sonarik {
namespace {

constexpr int kRangeRefusal = 328;  // "Please enter a value in the range "
constexpr int kRangeEnding = 330;

// Project or const Project: the record of sequence `shown` of the kind.
template <typename P>
auto record_of(P& project, SequenceRecordKind kind, int shown) {
  // Deduced for Project and const Project alike, so one lookup serves writers and readers. The
  // ternary needs both accessors to give the same pointer type.
  if (shown < 1 || shown > kSequenceCount) throw std::out_of_range("sequence number out of range");
  return kind == SequenceRecordKind::Output ? project.output_sequence(shown)
                                            : project.function_sequence(shown);
}

// Output offsets serve both kinds because the function record keeps these three bytes at the same
// places. The return after the switch covers values outside the enum.
int field_offset(SequenceField field) {
  // Both records begin with the step count, the loop start and the loop end.
  static_assert(output_record::kSteps == function_record::kSteps);
  static_assert(output_record::kLoopEnd == function_record::kLoopEnd);
  switch (field) {
    case SequenceField::Steps:
      return output_record::kSteps;
    case SequenceField::LoopStart:
      return output_record::kLoopStart;
    case SequenceField::LoopEnd:
      return output_record::kLoopEnd;
  }
  return output_record::kSteps;
}

// Without a loop the module plays to the last step, so the loop end follows the step count.
void keep_function_loop_end(uint8_t* record) {
  // Example: a mode that does not loop, with 12 steps, sets the loop end to 12 whatever it held.
  if (!run_mode_loops(record[function_record::kRunMode]))
    record[function_record::kLoopEnd] = record[function_record::kSteps];
}

}  // namespace

std::optional<std::string> set_sequence_field(Project& project, SequenceRecordKind kind, int shown,
                                              SequenceField field, double number,
                                              const LanguageTable& texts) {
  uint8_t* record = record_of(project, kind, shown);
  // NaN and infinities become 0, which the step count refuses and a loop field raises to 1. lround
  // rounds halves away from zero, so 2.5 gives 3.
  const int value = static_cast<int>(std::lround(std::isfinite(number) ? number : 0));
  if (field == SequenceField::Steps) {
    if (value < 1 || value > kSequenceStepLimit)
      return texts.text(kRangeRefusal) + "1 - 36" + texts.text(kRangeEnding);
    record[output_record::kSteps] = static_cast<uint8_t>(value);
    // Lowering only: going from 20 to 8 steps turns a loop 5..15 into 5..8, and a loop 3..6 stays.
    for (int loop : {output_record::kLoopStart, output_record::kLoopEnd})
      record[loop] = static_cast<uint8_t>(std::min<int>(record[loop], value));
  } else {
    // At least 1 keeps clamp's range valid for a record whose step byte is 0. With 12 steps, 40
    // becomes 12 and 0 becomes 1.
    const int steps = std::max<int>(1, record[output_record::kSteps]);
    record[field_offset(field)] = static_cast<uint8_t>(std::clamp(value, 1, steps));
  }
  // Runs after every field write, so a loop end typed in a mode that does not loop is set back to
  // the step count.
  if (kind == SequenceRecordKind::Function) keep_function_loop_end(record);
  return std::nullopt;
}

int sequence_field(const Project& project, SequenceRecordKind kind, int shown,
                   SequenceField field) {
  return record_of(project, kind, shown)[field_offset(field)];
}

void set_output_takes_part(Project& project, int shown, int output, bool takesPart) {
  if (output < 1 || output > kOutputCount) throw std::out_of_range("output out of range");
  record_of(project, SequenceRecordKind::Output, shown)[output_record::takes_part(output)] =
      takesPart ? 1 : 0;
}

void set_output_immediate_stop(Project& project, int shown, bool on) {
  record_of(project, SequenceRecordKind::Output, shown)[output_record::kImmediateStop] = on ? 1 : 0;
}

bool output_takes_part(const Project& project, int shown, int output) {
  if (output < 1 || output > kOutputCount) throw std::out_of_range("output out of range");
  return record_of(project, SequenceRecordKind::Output, shown)[output_record::takes_part(output)] !=
         0;
}

bool output_immediate_stop(const Project& project, int shown) {
  return record_of(project, SequenceRecordKind::Output, shown)[output_record::kImmediateStop] != 0;
}

void set_function_run_mode(Project& project, int shown, int runMode) {
  uint8_t* record = record_of(project, SequenceRecordKind::Function, shown);
  uint8_t& mode = record[function_record::kRunMode];
  // Keeps the retrigger bit and replaces the low two bits with the new mode; runMode 5 stores mode
  // 1.
  mode = static_cast<uint8_t>((mode & kRunModeRetriggerBit) | (runMode & 3));
  keep_function_loop_end(record);
}

void set_function_retriggerable(Project& project, int shown, bool on) {
  uint8_t& mode =
      record_of(project, SequenceRecordKind::Function, shown)[function_record::kRunMode];
  // Only the retrigger bit changes; the two mode bits stay.
  mode = static_cast<uint8_t>(on ? mode | kRunModeRetriggerBit : mode & ~kRunModeRetriggerBit);
}

int function_run_mode(const Project& project, int shown) {
  // Masks off the retrigger bit, giving 0..3.
  return record_of(project, SequenceRecordKind::Function, shown)[function_record::kRunMode] & 3;
}

bool function_retriggerable(const Project& project, int shown) {
  return (record_of(project, SequenceRecordKind::Function, shown)[function_record::kRunMode] &
          kRunModeRetriggerBit) != 0;
}

bool function_loop_fields_enabled(int runMode) {
  return run_mode_loops(runMode);
}

}  // namespace sonarik
