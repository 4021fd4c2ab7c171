// The edits of the sequence editors as the one edit contract has them (image/model_edit.h): a
// cell, a step inserted or deleted, an output copied, and the fields, boxes and options beside
// the output and function grids. Each applies its rule (image/sequence_editing.h,
// image/sequence_fields.h) to the sequence shown, marks the project changed when the sequence
// changed and reports the edited control, with the sequence editor to refresh.
//
// Grid edits name the grid: "tab_seq", "tab_f_seq", "tab_servo_seq(servo - 1)", with the cell's
// new text or, for step operations, the step. Steps count from 1.
#pragma once

#include <optional>
#include <string>

#include "image/config_edit.h"
#include "image/sequence_fields.h"
#include "image/sequence_files.h"

namespace sonarik {

// The sequence an editor shows: output or function sequence 1..8, servo 1..2.
struct ShownSequence {
  SequenceKind kind = SequenceKind::Output;
  int number = 1;
};

// A committed drop-down list of a cell; `column` counts from 1 as the cell rules do.
EditResult edit_sequence_cell(Project& project, Session& session, ShownSequence shown, int step,
                              int column, const std::string& text);
// The on/off cell and the function picker of a function sequence step.
EditResult toggle_sequence_switch(Project& project, Session& session, int shown, int step);
EditResult choose_sequence_function(Project& project, Session& session, int shown, int step,
                                    int function);
// The only step of a sequence is not deleted.
EditResult delete_sequence_step(Project& project, Session& session, ShownSequence shown, int step);
EditResult insert_sequence_step(Project& project, Session& session, ShownSequence shown, int step);
// "Copy this output to another output" with the input box's answer.
EditResult copy_sequence_output(Project& project, Session& session, int shown, int source,
                                const std::optional<std::string>& answer);

// The field "txt_cv(n)" that shows `field` of an output or function sequence (350..355).
int sequence_field_cv(SequenceRecordKind kind, SequenceField field);
// A field left with `number`; a field left as the record has it is no edit, and a refused value
// comes back with the box's title and text (accepted false).
EditResult edit_sequence_field(Project& project, Session& session, SequenceRecordKind kind,
                               int shown, SequenceField field, double number);
// "chk_aseq_ausgang(output - 1)", "chk_a_seq_sofortstopp", "opt_f_sequenz(mode)" and
// "chk_funktionssequenz_retriggerbar".
EditResult set_sequence_output(Project& project, Session& session, int shown, int output,
                               bool takesPart);
EditResult set_sequence_immediate_stop(Project& project, Session& session, int shown, bool on);
EditResult set_sequence_run_mode(Project& project, Session& session, int shown, int runMode);
EditResult set_sequence_retriggerable(Project& project, Session& session, int shown, bool on);

}  // namespace sonarik
