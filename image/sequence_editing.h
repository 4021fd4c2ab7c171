// The rules of the sequence editors (output, function and servo sequence pages) as functions on
// the model: step operations, copying an output, committing a cell, the cell texts and colours,
// and the drop-down lists with the entry each opens at. The widgets call these and then show
// the model again (load_*_sequence of image/sequence_images.h for the output and function grids).
//
// Steps are numbered from 1 (the grid's row r is step r - 1). `shown` is the number (1..8) of
// the output or function sequence the editor shows; `servo` is 1 or 2. None of these marks the
// project changed: the editors apply them through image/sequence_edits.h, which does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_table.h"
#include "core/project.h"

namespace sonarik {

// --- Step operations --------------------------------------------------------------------------
// Each returns false, changing nothing, when `step` is not a step of the grid.

// Steps after `step` move up by one; the step count goes down by one unless it is 1 (the only
// step stays). Only the outputs that take part move, as only they have grid columns.
bool delete_output_step(Project& project, int shown, int step);
// `step` and the steps after it move down by one, so `step` is then present twice; at 36 steps
// the last one is lost. The step count goes up by one below 36.
bool insert_output_step(Project& project, int shown, int step);

// As for outputs, on all three bytes of each step.
bool delete_function_step(Project& project, int shown, int step);
// The steps from `step` on move down (at 36 steps the last one is lost) and `step` becomes a
// blank step: no function, off, 0.01 s.
bool insert_function_step(Project& project, int shown, int step);

// On the position and speed texts of servo 1 or 2 and its step count (CV401, CV402; 10 steps at
// most). Inserting duplicates `step`, as for outputs.
bool delete_servo_step(Project& project, int servo, int step);
bool insert_servo_step(Project& project, int servo, int step);

// "Diesen Ausgang zu einem anderen Ausgang kopieren": `answer` is the input box's text (empty
// when cancelled). Its leading number, rounded, is the target output; for 1..16 the 36
// brightness bytes of `source` are copied onto it and the target takes part. Returns true when
// it copied. An answer that copies nothing changes nothing.
bool copy_output_to_output(Project& project, int shown, int source,
                           const std::optional<std::string>& answer);

// --- Cell edits -------------------------------------------------------------------------------

// A committed drop-down list: the text becomes the cell's text and the sequence is flushed.
// Output grid columns: 1 the duration, 2.. the brightness columns in ascending output order.
// False, with nothing changed, when the cell does not exist or its text does not fit a byte.
bool commit_output_cell(Project& project, int shown, int step, int column, std::string_view text);
bool commit_function_duration(Project& project, int shown, int step, std::string_view text);
// Servo grid column 1 is the position, column 2 the speed; the text is stored as it is, and every
// servo text then takes `decimalMark`, the user's, so a file never mixes "1,500 ms" with
// "1.600 ms" (a project may come from a user with the other mark).
bool commit_servo_cell(Project& project, int servo, int step, int column, std::string_view text,
                       char decimalMark);

// A press on the on/off cell: off becomes on, anything else off; then the flush.
bool toggle_function_step(Project& project, int shown, int step);

// The picker of a function step writes the function number straight into the record. Returns
// true when the number differs from the one before (only then is the project changed).
bool choose_step_function(Project& project, int shown, int step, int function);
// The function that starts function sequence `shown`; its chooser disables it, so a sequence
// cannot start itself.
int function_sequence_start_function(int shown);

// --- Texts and colours ------------------------------------------------------------------------

// The on/off cell: language text 121 for on, 120 for off.
const std::string& switch_cell_text(bool on, const LanguageTable& texts);
// Heading of an output column: language text 51, a blank and the output number.
std::string output_column_heading(int output, const LanguageTable& texts);
// The output number in the last two characters of a column heading (0 when there is none).
int output_of_column_heading(std::string_view heading);
// Row-0 headings of the grids from column 0 on.
std::vector<std::string> output_grid_headings(const std::vector<int>& columns,
                                              const LanguageTable& texts);
std::vector<std::string> function_grid_headings(const LanguageTable& texts);
std::vector<std::string> servo_grid_headings(const LanguageTable& texts);
// Column 0 of step s: two digits ("01").
std::string step_number_text(int step);

enum class StepColour { White, OutsideLoop, InsideLoop };
inline constexpr uint32_t kOutsideLoopRgb = 0xFFD0D0;  // light red
inline constexpr uint32_t kInsideLoopRgb = 0xD0FFD0;   // light green
// Output steps are always coloured by the loop; function steps only in the loop run modes.
StepColour output_step_colour(int step, int loopStart, int loopEnd);
StepColour function_step_colour(int step, int loopStart, int loopEnd, int runMode);

// --- Drop-down lists --------------------------------------------------------------------------

enum class SequenceList {
  OutputDuration,         // cmb_seq on column 1: 255 entries, 0.01 s .. 24.60 s
  Brightness,             // cmb_seq on an output column: 51 entries, "0%" .. "100%"
  FunctionDuration,       // cmb_f_seq: 249 entries, 0.01 s .. 600.00 s
  ServoPosition,          // cmb_servo_seq, normal travel: 101 entries, 1.000 ms .. 2.000 ms
  ServoPositionExtended,  // extended travel: 161 entries, 0.700 ms .. 2.300 ms
  ServoSpeed,             // 255 entries, 0.1 s .. 25.5 s
};

struct DropDownList {
  std::vector<std::string> entries;
  int selected = -1;  // position from 0; -1 when the cell's value has no entry
};

// The list filled for a cell with text `cell`, and the entry it opens at.
DropDownList drop_down_list(SequenceList list, std::string_view cell, char decimalMark);
std::vector<std::string> drop_down_entries(SequenceList list, char decimalMark);
int drop_down_position(SequenceList list, std::string_view cell);

// Which list a servo position cell of `servo` opens: the extended one when its "Erweiterter
// Servoweg" box is checked.
SequenceList servo_position_list(const Project& project, int servo);

}  // namespace sonarik
