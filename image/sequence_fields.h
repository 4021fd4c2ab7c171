// The fields, boxes and options beside the output and function sequence grids: "Anzahl Schritte:",
// the loop start and end, "Sofortstop", the output boxes, the run mode and "retriggerbar". The
// editors write them straight into the shown record, so the record stays the one place that
// holds a sequence and the grids only show it.
#pragma once

#include <optional>
#include <string>

#include "core/language_table.h"
#include "core/project.h"

namespace sonarik {

enum class SequenceRecordKind { Output, Function };
enum class SequenceField { Steps, LoopStart, LoopEnd };

// Leaving a field with `number`. The step count takes 1..36 and is refused otherwise, with the
// box's text as the return value; a smaller step count lowers the loop start and end with it.
// A loop field is brought into 1..steps. A function sequence without a loop keeps its loop end
// equal to its step count, as the module expects. `shown` is 1..8.
std::optional<std::string> set_sequence_field(Project& project, SequenceRecordKind kind, int shown,
                                              SequenceField field, double number,
                                              const LanguageTable& texts);
int sequence_field(const Project& project, SequenceRecordKind kind, int shown, SequenceField field);

// Output k (1..16) takes part in output sequence `shown`, which gives it a grid column.
void set_output_takes_part(Project& project, int shown, int output, bool takesPart);
void set_output_immediate_stop(Project& project, int shown, bool on);
bool output_takes_part(const Project& project, int shown, int output);
bool output_immediate_stop(const Project& project, int shown);

// The run-mode option (0 "Einmal" .. 3 "Schleife/Sofortstopp") and "retriggerbar".
void set_function_run_mode(Project& project, int shown, int runMode);
void set_function_retriggerable(Project& project, int shown, bool on);
int function_run_mode(const Project& project, int shown);
bool function_retriggerable(const Project& project, int shown);
// The loop fields of the function sequence take input only in the loop run modes.
bool function_loop_fields_enabled(int runMode);

}  // namespace sonarik
