// The sequence images the module reads (a_seq.cfg, f_seq.cfg), the layout of their records, the
// editors' view of one record with its load and flush, and the conversion of the servo sequence
// texts into the words and bytes of the configuration image.
//
// The project holds the images themselves (Project::outputSequences, functionSequences). What
// an editor shows of one record is a view: the page's fields and boxes and the grid's texts.
// `load_*` builds the view from the record, `flush_*` writes a view back by the rules of the
// module's tool. An editor that flushes after every commit, as the tool does, keeps record and
// view equal; the step operations, the import and the image build rely on that.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "core/sequence_records.h"

namespace sonarik {

inline constexpr int kOutputSequenceImageSize = kSequenceCount * kOutputSequenceRecordSize;
inline constexpr int kFunctionSequenceImageSize = kSequenceCount * kFunctionSequenceRecordSize;
inline constexpr const char* kOutputSequenceImageName = "a_seq.cfg";
inline constexpr const char* kFunctionSequenceImageName = "f_seq.cfg";

// Byte 3 of a function record: bits 0 and 1 are the run-mode option, bit 2 "retriggerbar".
enum FunctionRunMode {
  kRunOnce = 0,
  kRunOnceImmediateStop = 1,
  kRunLoop = 2,
  kRunLoopImmediateStop = 3
};
inline constexpr int kRunModeLoopBit = 2;
inline constexpr int kRunModeRetriggerBit = 4;
inline bool run_mode_loops(int runMode) {
  return (runMode & kRunModeLoopBit) != 0;
}

// The bytes of a_seq.cfg and f_seq.cfg: the project's images as they are. Call
// flush_shown_sequences first, as the image build does.
std::string output_sequence_image_bytes(const Project& project);
std::string function_sequence_image_bytes(const Project& project);

// Images whose eight records all hold the default record of core/defaults.h (program start).
OutputSequenceImage default_output_sequence_image();
FunctionSequenceImage default_function_sequence_image();

// --- Editor views -----------------------------------------------------------------------------

// What the output sequence editor shows: the fields "Anzahl Schritte:", "Schleife Start-Schritt:",
// "Schleife End-Schritt:", the "Sofortstop" box, the 16 output boxes and the grid `tab_seq`.
struct OutputSequenceView {
  int steps = 0;
  int loopStart = 0;
  int loopEnd = 0;
  bool immediateStop = false;
  std::array<bool, kOutputCount> outputs{};
  // Output number of each brightness column (grid columns 2 to the last), ascending at build.
  std::vector<int> columns;
  // One row per step: the grid's columns 1 to the last, that is the duration text ("0,50 s")
  // followed by one brightness text ("40%") per entry of `columns`.
  std::vector<std::vector<std::string>> cells;
};

// What the function sequence editor shows: `txt_cv(353..355)`, the run-mode option, the
// "retriggerbar" box and the grid `tab_f_seq`.
struct FunctionSequenceStep {
  int function = 0;      // its name is the picker's business
  bool on = false;       // the on/off cell: language text 121 when on, 120 when off
  std::string duration;  // "0,01 s"
};
struct FunctionSequenceView {
  int steps = 0;
  int loopStart = 0;
  int loopEnd = 0;
  int runMode = kRunOnce;  // the selected `opt_f_sequenz` option, 0..3
  bool retriggerable = false;
  std::vector<FunctionSequenceStep> rows;
};

// A brightness record value as its cell shows it: value * 2 and "%" (20 reads "40%").
std::string brightness_cell_text(int recordValue);

// The grid's step count for a step count field: the grids hold at most 36 steps.
int grid_step_count(int steps);

// Fields and boxes from record `shown` (1..8), then the grid (build_*_grid).
OutputSequenceView load_output_sequence(const Project& project, int shown, char decimalMark);
FunctionSequenceView load_function_sequence(const Project& project, int shown, char decimalMark);

// Rebuild the grid from the view's fields and boxes and record `shown`, as a change of a field
// or box does (the record is not written).
void build_output_sequence_grid(const Project& project, int shown, OutputSequenceView& view,
                                char decimalMark);
void build_function_sequence_grid(const Project& project, int shown, FunctionSequenceView& view,
                                  char decimalMark);

// Write a view into record `shown`: the fields and boxes, and for every grid row the brightness
// of the outputs that have a column (leading number / 2, rounded half to even) and the duration.
// Bytes of outputs without a column and of steps beyond the grid keep their values; the function
// numbers are not touched (the picker writes them). False, with the record unchanged, when a value
// does not fit its byte.
bool flush_output_sequence(Project& project, int shown, const OutputSequenceView& view);
bool flush_function_sequence(Project& project, int shown, const FunctionSequenceView& view);

// What the image build does before it writes the images: flush the shown output and function
// sequence. With the record as the editor's state this is load and flush, which puts the
// function sequence's run-mode byte and loop end in order (loop end = step count without loop).
void flush_shown_sequences(Project& project, int shownOutput, int shownFunction);

// --- Servo sequence ---------------------------------------------------------------------------

// Servo 1 or 2: the step count setting (CV401, CV402) and the columns of the ServoSequence.
inline constexpr int kServoSequenceCount = 2;
int servo_step_count_cv(int servo);
ServoColumn servo_position_column(int servo);
ServoColumn servo_speed_column(int servo);

// The settings of servo 1 or 2 that its sequence page shows beside the steps, as the sequence
// file carries them: the step count (CV401, CV402), "Einmal" (CV009 bit 2 / 3 clear, else
// "Schleife"), "Erweiterter Servoweg" (CV006 bit 4 / 5) and "Sound bei Servobewegung" (CV006
// bit 2 / 3 clear, else "Sound wenn nicht in Grundstellung").
struct ServoSequenceOptions {
  int stepCount = 0;
  bool once = false;
  bool extendedTravel = false;
  bool soundWhileMoving = false;
};
ServoSequenceOptions servo_sequence_options(const Project& project, int servo);
void set_servo_sequence_options(Project& project, int servo, const ServoSequenceOptions& options);

// The servo sequence goes into the configuration image as CV 408 + 2k / 409 + 2k (servo 1
// position of step k, high byte first), 428 + 2k / 429 + 2k (servo 2), 449 + k and 459 + k (the
// speeds), for all ten steps whatever the step counts.
// A position text ("2,300 ms") as its 16-bit word: round(ms * 1000), then round(that * 0.75),
// both half to even. Empty when the word does not fit 16 bits.
std::optional<uint16_t> servo_position_word(std::string_view text);
// A speed text ("0,1 s") as its byte: round(seconds * 10). Empty when it does not fit a byte.
std::optional<uint8_t> servo_speed_byte(std::string_view text);

}  // namespace sonarik
