#include "image/sequence_files.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/atomic_file.h"
#include "core/codepage.h"
#include "core/file_failure.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/project_state.h"
#include "core/text.h"
#include "image/duration_code.h"
#include "image/function_catalogue.h"
#include "image/sequence_editing.h"
#include "image/sequence_images.h"

namespace sonarik {
namespace {

constexpr char kTab = '\t';
// Only the first line ends in CR LF and every later one in a bare CR; file_lines accepts both and
// LF alone.
constexpr const char* kFirstLineEnd = "\r\n";
constexpr const char* kLineEnd = "\r";

// One row per kind: the name matched by sequence_kind_named, how many sequences there are, the
// file extension and the language text of the chooser's filter.
struct KindInfo {
  SequenceKind kind;
  const char* name;
  int count;
  const char* extension;
  int filterText;
};
constexpr KindInfo kKinds[] = {
    {SequenceKind::Output, "output", kSequenceCount, "a_seq", 280},
    {SequenceKind::Function, "function", kSequenceCount, "f_seq", 628},
    {SequenceKind::Servo, "servo", kServoSequenceCount, "s_seq", 467},
};

// A kind missing from kKinds throws invalid_argument instead of returning a default row.
const KindInfo& info(SequenceKind kind) {
  for (const KindInfo& entry : kKinds)
    if (entry.kind == kind) return entry;
  throw std::invalid_argument("sequence kind");
}

// Indices count from 1, up to kSequenceCount for output and function sequences and
// kServoSequenceCount for servos.
void check_index(SequenceKind kind, int index) {
  if (index < 1 || index > info(kind).count) throw std::out_of_range("sequence index");
}

// --- Writing ------------------------------------------------------------------------------------

// Values each followed by a TAB, then the line end.
class FileText {
 public:
  // Every value, the last included, gets a TAB. The first line {"12","1","12"} becomes
  // "12\t1\t12\t\r\n".
  void line(const std::vector<std::string>& values) {
    for (const std::string& value : values) text_ += value + kTab;
    text_ += lines_ == 0 ? kFirstLineEnd : kLineEnd;
    ++lines_;
  }
  // Built as UTF-8 and converted to Windows-1252 only once, when the bytes are taken.
  std::string bytes() const { return utf8_to_cp1252(text_); }

 private:
  std::string text_;
  int lines_ = 0;
};

std::string output_file(const Project& project, int shown, const LanguageTable& texts,
                        char decimalMark) {
  const OutputSequenceView view = load_output_sequence(project, shown, decimalMark);
  FileText file;
  file.line(
      {std::to_string(view.steps), std::to_string(view.loopStart), std::to_string(view.loopEnd)});
  std::vector<std::string> headings = output_grid_headings(view.columns, texts);
  headings.erase(headings.begin());  // the step number column is not part of the file
  file.line(headings);
  for (const std::vector<std::string>& row : view.cells) file.line(row);
  return file.bytes();
}

// Unlike the output file, everything is a raw byte number: the header bytes kSteps..kRunMode, then
// per grid step the function number, switch byte and duration code.
std::string function_file(const Project& project, int shown) {
  const uint8_t* record = project.function_sequence(shown);
  FileText file;
  std::vector<std::string> header;
  for (int i = function_record::kSteps; i <= function_record::kRunMode; ++i)
    header.push_back(std::to_string(record[i]));
  file.line(header);
  for (int s = 1; s <= grid_step_count(record[function_record::kSteps]); ++s) {
    file.line({std::to_string(record[function_record::function(s)]),
               std::to_string(record[function_record::on_off(s)]),
               std::to_string(record[function_record::duration(s)])});
  }
  return file.bytes();
}

std::string flag(bool on) {
  return on ? "1" : "0";
}

std::string servo_file(const Project& project, int servo) {
  const ServoSequenceOptions options = servo_sequence_options(project, servo);
  FileText file;
  file.line({std::to_string(options.stepCount), flag(options.once), flag(options.extendedTravel),
             flag(options.soundWhileMoving)});
  // All ten steps, whatever the step count.
  for (const auto& step : project.servoSequence)
    file.line({step[servo_position_column(servo)], step[servo_speed_column(servo)]});
  return file.bytes();
}

// --- Reading ------------------------------------------------------------------------------------

// Why a file is refused; thrown inside the parsers and turned into the message.
struct Refusal {
  std::string problem;
};

[[noreturn]] void refuse(int line, const std::string& what) {
  throw Refusal{"line " + std::to_string(line) + ": " + what};
}

// The file's lines in UTF-8. The export writes CR (CR LF after line 1); a file that went
// through another system's editor may end its lines in CR LF or LF, which reads the same.
std::vector<std::string> file_lines(std::string_view bytes) {
  // "a\r\nb\rc" gives three lines. A blank line between others stays as an empty string, and a
  // final line end adds no empty line, so an exported file ends on its last step.
  const std::string text = cp1252_to_utf8(bytes);
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

// The values of a line: each one is followed by a TAB; a missing TAB after the last is forgiven.
std::vector<std::string> line_values(const std::string& line) {
  std::vector<std::string> values;
  size_t start = 0;
  // "1\t2\t" and "1\t2" both give {"1","2"}, "1\t\t2\t" gives {"1","","2"}, and an empty line
  // gives none.
  for (size_t tab = line.find(kTab); tab != std::string::npos; tab = line.find(kTab, start)) {
    values.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  if (start < line.size()) values.push_back(line.substr(start));
  return values;
}

// The values of line `number` (from 1), which must hold exactly `count` of them.
std::vector<std::string> values_of(const std::vector<std::string>& lines, size_t number,
                                   size_t count, const char* what) {
  // Example mismatch: "2 values where 3 belong (function, switch, duration code)".
  if (number > lines.size())
    refuse(static_cast<int>(number), std::string("missing, expected ") + what);
  std::vector<std::string> values = line_values(lines[number - 1]);
  if (values.size() != count) {
    const std::string found =
        values.size() == 1 ? "1 value" : std::to_string(values.size()) + " values";
    refuse(static_cast<int>(number),
           found + " where " + std::to_string(count) + " belong (" + what + ")");
  }
  return values;
}

void expect_line_count(const std::vector<std::string>& lines, size_t count) {
  // Names the first surplus line; a missing line is refused later by values_of instead.
  if (lines.size() > count) refuse(static_cast<int>(count) + 1, "more lines than the file's steps");
}

// A whole number from `low` to `high` (blanks around it allowed).
int whole_number(const std::string& text, long long low, long long high, int line,
                 const char* what) {
  // At most 12 characters with the sign, so stoll cannot overflow. An empty text or a lone sign is
  // refused, and " +7 " reads as 7.
  const std::string t = trim(text);
  const size_t sign = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  const bool digits =
      t.size() > sign && t.size() <= 12 &&
      std::all_of(t.begin() + sign, t.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) refuse(line, "\"" + text + "\" is not a whole number (" + what + ")");
  const long long value = std::stoll(t);
  if (value < low || value > high) {
    refuse(line, std::string(what) + " " + t + " is outside " + std::to_string(low) + " to " +
                     std::to_string(high));
  }
  return static_cast<int>(value);
}

// More digits than this say nothing a step can hold; such a number would read as 0.
constexpr size_t kLongestNumber = 15;

// The length limit is checked on the trimmed text before is_number decides the rest.
bool is_plain_number(const std::string& text) {
  return trim(text).size() <= kLongestNumber && is_number(text);
}

// A number followed by one of the units (or none): "0,50 s", "500 ms", "40%".
bool is_number_with_unit(const std::string& text, std::initializer_list<std::string_view> units) {
  const std::string t = trim(text);
  if (is_plain_number(t)) return true;
  for (std::string_view unit : units) {
    if (t.size() > unit.size() && t.ends_with(unit) &&
        is_plain_number(t.substr(0, t.size() - unit.size())))
      return true;
  }
  return false;
}

// A duration written in milliseconds becomes seconds with one decimal, as the editor shows it.
std::string output_duration_cell(const std::string& text, int line) {
  // "450 ms" is 4.5 tenths, rounded to 5, giving "0.5 s". "1234 ms" gives "1.2 s". A text in
  // seconds stays as written. Either must then encode in the output duration table.
  if (!is_number_with_unit(text, {"ms", "s"}) || number_rule(text) < 0)
    refuse(line, "\"" + text + "\" is not a duration");
  std::string cell = text;
  if (text.find("ms") != std::string::npos) {
    const double tenths = std::round(number_rule(text) / 100);  // "0.0": halves away from zero
    cell = format_fixed(tenths / 10, 1, '.') + " s";
  }
  if (!encode_duration_text(DurationTable::Output, cell))
    refuse(line, "\"" + text + "\" is longer than an output step can last");
  return cell;
}

std::string brightness_cell(const std::string& text, int line) {
  // The stored byte is half the percent, rounded half to even: "40%" is 20 and "512%" is 256,
  // which is refused. The accepted text is kept as written.
  const double percent = number_rule(text);
  const long long value = round_half_even(percent / 2);
  if (!is_number_with_unit(text, {"%"}) || percent < 0 || value > 255)
    refuse(line, "\"" + text + "\" is not a brightness");
  return text;
}

void read_output_file(Project& project, int shown, const std::vector<std::string>& lines) {
  // Starts from the current view so the flush gets a full view. Steps, loops, outputs, columns and
  // cells are all replaced below. Loop bounds may be 0..steps here.
  OutputSequenceView view = load_output_sequence(project, shown, '.');
  const std::vector<std::string> header = values_of(lines, 1, 3, "steps, loop start, loop end");
  view.steps = whole_number(header[0], 1, kSequenceStepLimit, 1, "step count");
  view.loopStart = whole_number(header[1], 0, view.steps, 1, "loop start");
  view.loopEnd = whole_number(header[2], 0, view.steps, 1, "loop end");

  if (lines.size() < 2) refuse(2, "missing, expected the column headings");
  const std::vector<std::string> headings = line_values(lines[1]);
  if (headings.empty()) refuse(2, "no column headings");
  view.outputs.fill(false);
  view.columns.clear();
  // Heading 0 is the duration column and goes unchecked. Each later heading must end in an output
  // number 1..16, read from its last two characters, and no output may appear twice. Their order
  // becomes the column order.
  for (size_t i = 1; i < headings.size(); ++i) {
    const int output = output_of_column_heading(trim(headings[i]));
    if (output < 1 || output > kOutputCount)
      refuse(2, "heading \"" + headings[i] + "\" names no output 1 to 16");
    if (view.outputs[output - 1]) refuse(2, "output " + std::to_string(output) + " appears twice");
    view.outputs[output - 1] = true;
    view.columns.push_back(output);
  }

  const size_t lastLine = 2 + static_cast<size_t>(view.steps);
  expect_line_count(lines, lastLine);
  view.cells.clear();
  for (size_t number = 3; number <= lastLine; ++number) {
    std::vector<std::string> values =
        values_of(lines, number, headings.size(), "a duration and a brightness per output");
    const int line = static_cast<int>(number);
    values[0] = output_duration_cell(values[0], line);
    for (size_t i = 1; i < values.size(); ++i) values[i] = brightness_cell(values[i], line);
    view.cells.push_back(std::move(values));
  }
  // The flush can still refuse a value. That refusal carries no line number.
  if (!flush_output_sequence(project, shown, view)) throw Refusal{"a value does not fit its byte"};
}

void read_function_file(Project& project, int shown, const std::vector<std::string>& lines) {
  const std::vector<std::string> header =
      values_of(lines, 1, 4, "steps, loop start, loop end, run mode");
  const int steps = whole_number(header[0], 1, kSequenceStepLimit, 1, "step count");
  // Loop bounds may be anything 0..255 here; they are held to the step count below only for a mode
  // that loops.
  const int loopStart = whole_number(header[1], 0, 255, 1, "loop start");
  const int loopEnd = whole_number(header[2], 0, 255, 1, "loop end");
  const int mode = whole_number(header[3], 0, 255, 1, "run mode");
  // The loop bounds only count for a run mode that loops; they must lie within the steps then.
  if (run_mode_loops(mode) && std::max(loopStart, loopEnd) > steps)
    refuse(1, "loop " + std::to_string(loopStart) + " to " + std::to_string(loopEnd) +
                  " lies beyond the " + std::to_string(steps) + " steps");
  expect_line_count(lines, 1 + static_cast<size_t>(steps));

  // Checked completely before the first byte is written.
  std::vector<std::array<uint8_t, function_record::kStepSize>> stepBytes;
  for (int s = 1; s <= steps; ++s) {
    const int line = s + 1;
    const std::vector<std::string> values =
        values_of(lines, line, 3, "function, switch, duration code");
    int function = whole_number(values[0], -1, 1'000'000, line, "function number");
    // -1 and any number at or beyond kFunctionCount are stored as 0.
    if (function == -1 || function >= kFunctionCount) function = 0;
    const int on = whole_number(values[1], 0, 255, line, "switch");
    const int code = whole_number(values[2], 0, 255, line, "duration code");
    stepBytes.push_back(
        {static_cast<uint8_t>(function), static_cast<uint8_t>(on), static_cast<uint8_t>(code)});
  }

  uint8_t* record = project.function_sequence(shown);
  // The run-mode option and "retriggerbar" reach byte 3 as the flush writes them.
  const int runMode = mode & (3 | kRunModeRetriggerBit);
  record[function_record::kSteps] = static_cast<uint8_t>(steps);
  record[function_record::kLoopStart] = static_cast<uint8_t>(loopStart);
  record[function_record::kLoopEnd] =
      static_cast<uint8_t>(run_mode_loops(runMode) ? loopEnd : steps);
  record[function_record::kRunMode] = static_cast<uint8_t>(runMode);
  for (int s = 1; s <= steps; ++s) {
    record[function_record::function(s)] = stepBytes[s - 1][0];
    record[function_record::on_off(s)] = stepBytes[s - 1][1];
    record[function_record::duration(s)] = stepBytes[s - 1][2];
  }
}

void read_servo_file(Project& project, int servo, const std::vector<std::string>& lines) {
  const std::vector<std::string> header =
      values_of(lines, 1, 4, "steps, once, extended travel, sound while moving");
  ServoSequenceOptions options;
  // Each flag must be exactly 0 or 1. All kServoSteps step lines are read, whatever the step
  // count, matching the export.
  options.stepCount = whole_number(header[0], 1, kServoSteps, 1, "step count");
  options.once = whole_number(header[1], 0, 1, 1, "once") == 1;
  options.extendedTravel = whole_number(header[2], 0, 1, 1, "extended travel") == 1;
  options.soundWhileMoving = whole_number(header[3], 0, 1, 1, "sound while moving") == 1;
  expect_line_count(lines, 1 + kServoSteps);

  std::array<std::array<std::string, 2>, kServoSteps> steps;
  for (int s = 1; s <= kServoSteps; ++s) {
    const int line = s + 1;
    const std::vector<std::string> values = values_of(lines, line, 2, "position, speed");
    // A position must be a number, with "ms" or no unit, that servo_position_word accepts; a speed
    // likewise with "s" and servo_speed_byte. Both are stored as written.
    if (!is_number_with_unit(values[0], {"ms"}) || !servo_position_word(values[0]))
      refuse(line, "\"" + values[0] + "\" is not a servo position");
    if (!is_number_with_unit(values[1], {"s"}) || !servo_speed_byte(values[1]))
      refuse(line, "\"" + values[1] + "\" is not a servo speed");
    steps[s - 1] = {values[0], values[1]};
  }

  // The options and texts are written only after all ten step lines have passed.
  set_servo_sequence_options(project, servo, options);
  for (int s = 1; s <= kServoSteps; ++s) {
    project.servoSequence[s - 1][servo_position_column(servo)] = steps[s - 1][0];
    project.servoSequence[s - 1][servo_speed_column(servo)] = steps[s - 1][1];
  }
}

// A folder the user may not write into: its permissions say read-only. A path that contains
// "Desktop" goes through: Windows marks the Desktop folder read-only although it takes files.
bool folder_refused(const std::string& path) {
  if (path.find("Desktop") != std::string::npos) return false;
  const std::string folder = folder_part(path);
  // A path with no folder part is checked as the current directory. A folder that does not exist
  // is not refused here; the write then reports its own failure.
  const std::string probe = folder.empty() ? "." : folder;
  std::error_code error;
  return std::filesystem::is_directory(probe, error) && ::access(probe.c_str(), W_OK) != 0;
}

void refuse_import(Session& session, const std::string& path, const std::string& problem) {
  // The message shows the path, a blank line and the problem, under language text 297.
  session.host.message(MessageIcon::Critical, session.text(297), path + "\n\n" + problem);
}

}  // namespace

// Exact match on the kKinds names "output", "function" and "servo"; any other text gives no kind.
std::optional<SequenceKind> sequence_kind_named(std::string_view name) {
  for (const KindInfo& entry : kKinds)
    if (name == entry.name) return entry.kind;
  return std::nullopt;
}

int sequence_count(SequenceKind kind) {
  return info(kind).count;
}

const char* sequence_file_extension(SequenceKind kind) {
  return info(kind).extension;
}

int sequence_file_filter_text(SequenceKind kind) {
  return info(kind).filterText;
}

std::string sequence_file_bytes(const Project& project, SequenceKind kind, int index,
                                const LanguageTable& texts, char decimalMark) {
  // Throws out_of_range for a bad index before any text is built.
  check_index(kind, index);
  switch (kind) {
    case SequenceKind::Output:
      return output_file(project, index, texts, decimalMark);
    case SequenceKind::Function:
      return function_file(project, index);
    case SequenceKind::Servo:
      return servo_file(project, index);
  }
  return {};
}

bool read_sequence_file(Project& project, SequenceKind kind, int index, std::string_view bytes,
                        std::string& problem) {
  check_index(kind, index);
  // check_index runs outside the try, so a bad index throws out_of_range instead of becoming a
  // problem text.
  const std::vector<std::string> lines = file_lines(bytes);
  // The readers check everything before they write, so a refusal leaves the project as it was.
  try {
    switch (kind) {
      case SequenceKind::Output:
        read_output_file(project, index, lines);
        break;
      case SequenceKind::Function:
        read_function_file(project, index, lines);
        break;
      case SequenceKind::Servo:
        read_servo_file(project, index, lines);
        break;
    }
  } catch (const Refusal& refusal) {
    problem = refusal.problem;
    return false;
  }
  // Cleared on success, so a caller can reuse one string across reads.
  problem.clear();
  return true;
}

bool export_sequence_file(const Project& project, Session& session, SequenceKind kind, int index,
                          const std::string& path) {
  const std::string target = native_path(path);
  // Checked before the text is built. On a refusal the remembered folder stays as it was.
  if (folder_refused(target)) {
    warn_folder_refused(session, folder_part(target));
    return false;
  }
  const std::string bytes =
      sequence_file_bytes(project, kind, index, session.texts, session.host.decimal_mark());
  if (const std::error_code error = write_file_atomically(target, bytes)) {
    report_file_failure(session, error);
    return false;
  }
  // The folder is remembered only after a successful write.
  session.settings.sequenceDir = folder_part(target);
  return true;
}

bool import_sequence_file(Project& project, Session& session, SequenceKind kind, int index,
                          const std::string& path) {
  const std::string source = native_path(path);
  // Remembered before reading, so the next chooser opens there even when this file is unreadable
  // or refused.
  session.settings.sequenceDir = folder_part(source);
  std::string bytes;
  if (!read_file_bytes(source, bytes)) {
    refuse_import(session, path, "the file cannot be read");
    return false;
  }
  std::string problem;
  if (!read_sequence_file(project, kind, index, bytes, problem)) {
    refuse_import(session, path, problem);
    return false;
  }
  // Marked changed only after the whole file was accepted.
  mark_changed(project, session);
  return true;
}

bool command_export_sequence(const Project& project, Session& session, SequenceKind kind,
                             int index) {
  const std::optional<std::string> chosen =
      session.host.choose_save_file({session.settings.sequenceDir, sequence_file_extension(kind),
                                     session.text(sequence_file_filter_text(kind)), ""});
  // A cancelled chooser or an empty name does nothing and returns false.
  if (!chosen || chosen->empty()) return false;
  return export_sequence_file(project, session, kind, index, *chosen);
}

bool command_import_sequence(Project& project, Session& session, SequenceKind kind, int index) {
  const std::optional<std::string> chosen =
      session.host.choose_open_file({session.settings.sequenceDir, sequence_file_extension(kind),
                                     session.text(sequence_file_filter_text(kind)), ""});
  if (!chosen || chosen->empty()) return false;
  return import_sequence_file(project, session, kind, index, *chosen);
}

}  // namespace sonarik
