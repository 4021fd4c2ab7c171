/*
 * Wraps the sequence rules of image/sequence_editing.h and image/sequence_fields.h in the edit
 * contract of image/model_edit.h. Each public edit picks the rule for the shown kind, runs it
 * through edit_content (or a ContentEdit for the numeric fields) and reports the grid or field
 * control together with the editor to refresh. grid_of and editor_of turn a ShownSequence into the
 * control name and the refresh flag. step_count and cell_text read the project as it stands, so
 * edits that would change nothing return an empty result before any rule runs.
 */
#include "image/sequence_edits.h"

#include <algorithm>

#include "core/session.h"
#include "image/model_edit.h"
#include "image/sequence_editing.h"
#include "image/sequence_images.h"

namespace sonarik {
namespace {

// Language text number for the title of the box that refuses a field value in edit_sequence_field.
constexpr int kInvalidValueTitle = 331;
// Each record kind's fields get consecutive CVs from its first number; sequence_field_cv adds the
// field's position in SequenceField.
constexpr int kFirstOutputFieldCv = 350;
constexpr int kFirstFunctionFieldCv = 353;

// Servo breaks out to the final return, so the switch needs no default; a value outside the enum
// also ends there.
unsigned editor_of(SequenceKind kind) {
  switch (kind) {
    case SequenceKind::Output:
      return static_cast<unsigned>(Refresh::OutputSequenceEditor);
    case SequenceKind::Function:
      return static_cast<unsigned>(Refresh::FunctionSequenceEditor);
    case SequenceKind::Servo:
      break;
  }
  return static_cast<unsigned>(Refresh::ServoSequence);
}

// The output and function grids are single controls. The servo grids are indexed from 0, so servo
// 2 is "tab_servo_seq" index 1.
ControlId grid_of(ShownSequence shown) {
  switch (shown.kind) {
    case SequenceKind::Output:
      return ControlId("tab_seq");
    case SequenceKind::Function:
      return ControlId("tab_f_seq");
    case SequenceKind::Servo:
      break;
  }
  return ControlId("tab_servo_seq", shown.number - 1);
}

// The rules tell whether they found something to do; the content tells whether it changed.
template <class Rule>
EditResult grid_edit(Project& project, Session& session, ShownSequence shown,
                     const ControlValue& value, Rule&& rule) {
  return edit_content(project, session, grid_of(shown), value, editor_of(shown.kind), rule);
}

// Used only by delete_sequence_step. The servo count is clamped into 0..kServoSteps, so an
// out-of-range count in the options cannot exceed the ten grid rows.
int step_count(const Project& project, ShownSequence shown) {
  switch (shown.kind) {
    case SequenceKind::Output:
      return grid_step_count(
          sequence_field(project, SequenceRecordKind::Output, shown.number, SequenceField::Steps));
    case SequenceKind::Function:
      return grid_step_count(sequence_field(project, SequenceRecordKind::Function, shown.number,
                                            SequenceField::Steps));
    case SequenceKind::Servo:
      break;
  }
  return std::clamp(servo_sequence_options(project, shown.number).stepCount, 0, kServoSteps);
}

// The text a list cell shows now; empty for a cell the sequence does not have.
std::string cell_text(const Project& project, ShownSequence shown, int step, int column,
                      char decimalMark) {
  // For step 0 or below this wraps to a huge size_t, which is why each branch also tests step >= 1
  // before indexing.
  const auto at = static_cast<size_t>(step - 1);
  switch (shown.kind) {
    case SequenceKind::Output: {
      // One row per step, duration first. Column c is row[c - 1], so column 3 is the second output
      // column's brightness.
      const OutputSequenceView view = load_output_sequence(project, shown.number, decimalMark);
      if (step < 1 || at >= view.cells.size()) return {};
      const std::vector<std::string>& row = view.cells[at];
      return column >= 1 && static_cast<size_t>(column) <= row.size() ? row[column - 1] : "";
    }
    case SequenceKind::Function: {
      const FunctionSequenceView view = load_function_sequence(project, shown.number, decimalMark);
      // The function grid's only list is the duration, so that text is returned whatever the
      // column.
      return step >= 1 && at < view.rows.size() ? view.rows[at].duration : "";
    }
    case SequenceKind::Servo:
      break;
  }
  // The servo table always has kServoSteps rows, whatever the step count. Column 1 reads the
  // servo's position column and column 2 its speed column.
  if (step < 1 || step > kServoSteps || column < 1 || column > 2) return {};
  return project.servoSequence[at][column == 1 ? servo_position_column(shown.number)
                                               : servo_speed_column(shown.number)];
}

// The step operations of each kind of sequence.
struct StepRules {
  bool (*remove)(Project&, int, int);
  bool (*insert)(Project&, int, int);
};
StepRules step_rules(SequenceKind kind) {
  switch (kind) {
    case SequenceKind::Output:
      return {delete_output_step, insert_output_step};
    case SequenceKind::Function:
      return {delete_function_step, insert_function_step};
    case SequenceKind::Servo:
      break;
  }
  return {delete_servo_step, insert_servo_step};
}

// Only two record kinds exist, so anything other than Output maps to Function.
SequenceKind kind_of(SequenceRecordKind kind) {
  return kind == SequenceRecordKind::Output ? SequenceKind::Output : SequenceKind::Function;
}

}  // namespace

EditResult edit_sequence_cell(Project& project, Session& session, ShownSequence shown, int step,
                              int column, const std::string& text) {
  // Leaving a list at the value it opened with is no edit: the flush would only tidy the record.
  if (text == cell_text(project, shown, step, column, session.host.decimal_mark())) return {};
  // The commit rules' return values are not used. Whether anything happened is judged from the
  // content, so a refused text or a function column other than 3 simply leaves the record
  // unchanged.
  return grid_edit(project, session, shown, text, [&](Project& p) {
    switch (shown.kind) {
      case SequenceKind::Output:
        commit_output_cell(p, shown.number, step, column, text);
        break;
      case SequenceKind::Function:
        // Only the duration column is a list; the others have their own edits.
        if (column == 3) commit_function_duration(p, shown.number, step, text);
        break;
      case SequenceKind::Servo:
        // Passing the host's decimal mark makes every servo text of the project take that mark,
        // not only the edited cell.
        commit_servo_cell(p, shown.number, step, column, text, session.host.decimal_mark());
        break;
    }
  });
}

// The reported value is the step number, not the new on/off state.
EditResult toggle_sequence_switch(Project& project, Session& session, int shown, int step) {
  return grid_edit(project, session, {SequenceKind::Function, shown}, step,
                   [&](Project& p) { toggle_function_step(p, shown, step); });
}

EditResult choose_sequence_function(Project& project, Session& session, int shown, int step,
                                    int function) {
  return grid_edit(project, session, {SequenceKind::Function, shown}, function,
                   [&](Project& p) { choose_step_function(p, shown, step, function); });
}

// A sequence with one step returns an empty result without calling the rule.
EditResult delete_sequence_step(Project& project, Session& session, ShownSequence shown, int step) {
  // The only step stays: deleting it would only move the hidden steps behind it.
  if (step_count(project, shown) <= 1) return {};
  return grid_edit(project, session, shown, step,
                   [&](Project& p) { step_rules(shown.kind).remove(p, shown.number, step); });
}

// No guard here. The insert rules refuse a step outside the grid themselves, and at 36 steps they
// drop the last one.
EditResult insert_sequence_step(Project& project, Session& session, ShownSequence shown, int step) {
  return grid_edit(project, session, shown, step,
                   [&](Project& p) { step_rules(shown.kind).insert(p, shown.number, step); });
}

// Reports the source output. A cancelled box (no answer) or a target outside 1..16 copies nothing,
// so the content stays as it was.
EditResult copy_sequence_output(Project& project, Session& session, int shown, int source,
                                const std::optional<std::string>& answer) {
  return grid_edit(project, session, {SequenceKind::Output, shown}, source,
                   [&](Project& p) { copy_output_to_output(p, shown, source, answer); });
}

// Example: a function record's LoopEnd (position 2) gives 353 + 2 = 355, and an output record's
// Steps gives 350.
int sequence_field_cv(SequenceRecordKind kind, SequenceField field) {
  const int first =
      kind == SequenceRecordKind::Output ? kFirstOutputFieldCv : kFirstFunctionFieldCv;
  return first + static_cast<int>(field);
}

EditResult edit_sequence_field(Project& project, Session& session, SequenceRecordKind kind,
                               int shown, SequenceField field, double number) {
  // Leaving a field that still shows the record's value is no edit, also where the record holds
  // a loop the field's rules would bring into range.
  if (number == sequence_field(project, kind, shown, field)) return {};
  // Built before the rule writes. set_sequence_field refuses only before writing a byte, so a
  // refused step count returns without finish() and with the record untouched.
  ContentEdit content(project, session);
  if (auto refusal = set_sequence_field(project, kind, shown, field, number, session.texts)) {
    EditResult refused;
    refused.accepted = false;
    refused.title = session.text(kInvalidValueTitle);
    refused.message = std::move(*refusal);
    return refused;
  }
  // The reported value is the field read again after the rule. A loop start of 9 typed into a
  // 5-step record shows as 5.
  return content_edit_result(content.finish(), ControlId("txt_cv", sequence_field_cv(kind, field)),
                             sequence_field(project, kind, shown, field), editor_of(kind_of(kind)));
}

EditResult set_sequence_output(Project& project, Session& session, int shown, int output,
                               bool takesPart) {
  // The box index is output - 1, so output 1 is "chk_aseq_ausgang" index 0.
  return edit_content(project, session, ControlId("chk_aseq_ausgang", output - 1), takesPart,
                      editor_of(SequenceKind::Output),
                      [&](Project& p) { set_output_takes_part(p, shown, output, takesPart); });
}

EditResult set_sequence_immediate_stop(Project& project, Session& session, int shown, bool on) {
  return edit_content(project, session, ControlId("chk_a_seq_sofortstopp"), on,
                      editor_of(SequenceKind::Output),
                      [&](Project& p) { set_output_immediate_stop(p, shown, on); });
}

EditResult set_sequence_run_mode(Project& project, Session& session, int shown, int runMode) {
  // The option chosen again changes nothing, not even the loop end the mode keeps in step.
  if (runMode == function_run_mode(project, shown)) return {};
  // Each run mode has its own option control, indexed by the mode; the chosen one reports true.
  return edit_content(project, session, ControlId("opt_f_sequenz", runMode), true,
                      editor_of(SequenceKind::Function),
                      [&](Project& p) { set_function_run_mode(p, shown, runMode); });
}

EditResult set_sequence_retriggerable(Project& project, Session& session, int shown, bool on) {
  // No equality guard. Ticking the box to its current state leaves the byte as it was.
  return edit_content(project, session, ControlId("chk_funktionssequenz_retriggerbar"), on,
                      editor_of(SequenceKind::Function),
                      [&](Project& p) { set_function_retriggerable(p, shown, on); });
}

}  // namespace sonarik
