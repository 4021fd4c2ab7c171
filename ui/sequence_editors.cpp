/*
 * Builds the sequence editors that go into the configuration frames and keeps them in step with
 * the project. attach chooses by the frame's object name: an output record editor, a function
 * record editor or a servo grid. Every control handler does nothing while refreshing_ is set. It
 * refreshes instead of writing while the notifier is locked. Otherwise it calls an image/ edit on
 * the record of the shown tab, and record_edited lets that record's grid log one undo step.
 * refresh rewrites every built control from the project with refreshing_ set, so its own
 * setChecked and setText calls cannot turn back into edits.
 */
#include "ui/sequence_editors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/text.h"
#include "image/config_fields.h"
#include "image/model_edit.h"
#include "image/sequence_edits.h"
#include "image/sequence_fields.h"
#include "ui/accessible_names.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"
#include "ui/sequence_grid.h"
#include "ui/sequence_grid_model.h"

namespace sonarik {
namespace {

// The numbers n of the frames fra_config(n) that attach recognises.
constexpr int kOutputFrame = 33;
constexpr int kFunctionFrame = 34;
constexpr int kServo1Frame = 37;
constexpr int kServo2Frame = 38;

// Numbers of entries in the language table (context_.session.texts), used for captions and undo
// step names.
constexpr int kSequenceTab = 354;  // "Sequence" and the number
constexpr int kOutputText = 51;
constexpr int kImmediateStopText = 434;
constexpr int kRetriggerText = 750;
// opt_f_sequenz(0..3): "Einmal", "Einmal/Sofortstopp", "Schleife", "Schleife/Sofortstopp".
constexpr int kRunModeTexts[] = {463, 48, 464, 50};
// Captions of the step count, loop start and loop end fields.
constexpr int kFieldCaptions[] = {426, 427, 428};

// Maps field index 0, 1, 2 to steps, loop start and loop end; any other value also gives LoopEnd.
SequenceField field_of(int n) {
  return n == 0 ? SequenceField::Steps : n == 1 ? SequenceField::LoopStart : SequenceField::LoopEnd;
}

SequenceRecordKind record_kind(bool output) {
  return output ? SequenceRecordKind::Output : SequenceRecordKind::Function;
}

}  // namespace

SequenceEditors::SequenceEditors(MainContext& context, QObject* parent)
    : QObject(parent), context_(context) {}

// Only frames laid out by a QVBoxLayout get an editor; such a frame with an unknown name returns
// before captions and refresh, so nothing changes.
void SequenceEditors::attach(QGroupBox* box) {
  auto* layout = qobject_cast<QVBoxLayout*>(box->layout());
  if (!layout) return;
  const QString name = box->objectName();
  if (name == QString("fra_config(%1)").arg(kOutputFrame)) {
    // The record editors go first in the frame's layout with stretch 1, while the servo grids are
    // appended at the end.
    layout->insertWidget(0, make_output_editor(box), 1);
  } else if (name == QString("fra_config(%1)").arg(kFunctionFrame)) {
    layout->insertWidget(0, make_function_editor(box), 1);
  } else if (name == QString("fra_config(%1)").arg(kServo1Frame)) {
    layout->addWidget(make_servo_grid(1, box), 1);
  } else if (name == QString("fra_config(%1)").arg(kServo2Frame)) {
    layout->addWidget(make_servo_grid(2, box), 1);
  } else {
    return;
  }
  // Captions and refresh cover every editor built so far, so attaching a later frame also
  // re-captions and reloads the earlier ones.
  apply_captions();
  refresh();
}

QTabBar* SequenceEditors::make_tabs(const char* name, QWidget* parent, int* shown) {
  auto* tabs = new QTabBar(parent);
  tabs->setObjectName(name);
  tabs->setExpanding(false);
  // One untitled tab per sequence, named later by apply_captions; the current tab is the one-based
  // shown number minus one, set before the handler is connected so it starts no refresh.
  for (int n = 1; n <= kSequenceCount; ++n) tabs->addTab(QString());
  tabs->setCurrentIndex(*shown - 1);
  // The record is the editor's state, so a switch has nothing to flush: it shows another record.
  connect(tabs, &QTabBar::currentChanged, this, [this, shown](int tab) {
    // refresh moves the tab itself, so refreshing_ stops that from coming back here; -1 comes only
    // from an empty bar. `shown` points into shown_, so the new one-based number is what
    // refresh_output and refresh_function then read.
    if (refreshing_ || tab < 0) return;
    *shown = tab + 1;
    refresh();
  });
  return tabs;
}

SequenceGrid* SequenceEditors::make_grid(int kind, int index, const QString& name,
                                         const QString& listName, QWidget* parent) {
  // The model's parent is this object and the grid's parent is the page widget, so each is freed
  // with its parent.
  auto* model = new SequenceGridModel(context_, static_cast<SequenceKind>(kind), index, this);
  auto* grid = new SequenceGrid(context_, model, listName, parent);
  grid->setObjectName(name);
  // A grid edit can change the step count and loop fields, so the record controls refresh before
  // the page hears about it through onEdited.
  grid->onEdited = [this] {
    refresh();
    if (onEdited) onEdited();
  };
  // grids_ keeps every grid in creation order: refresh reloads the servo grids from it and
  // apply_captions all of them.
  grids_.push_back(grid);
  return grid;
}

QWidget* SequenceEditors::make_fields(RecordEditor& editor, bool output, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (int n = 0; n < 3; ++n) {
    auto* label = new QLabel(row);
    auto* edit = new QLineEdit(row);
    // The field's name carries its CV number for this record kind, as given by sequence_field_cv.
    edit->setObjectName(
        QString("txt_cv(%1)").arg(sequence_field_cv(record_kind(output), field_of(n))));
    // Wide enough for four digits plus 14 pixels of padding.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0000") + 14);
    edit->setAlignment(Qt::AlignRight);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addSpacing(8);
    editor.fields.push_back({label, edit, kFieldCaptions[n], n});
    // The handler captures a copy of the Field because a later push_back may reallocate the
    // vector.
    const Field field = editor.fields.back();
    connect(edit, &QLineEdit::editingFinished, this,
            [this, output, field] { field_left(output, field); });
  }
  layout->addStretch(1);
  return row;
}

QWidget* SequenceEditors::begin_record_editor(RecordEditor& editor, QGroupBox* frame,
                                              const char* tabs, int* shown) {
  editor.frame = frame;
  auto* page = new QWidget(frame);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  editor.tabs = make_tabs(tabs, page, shown);
  layout->addWidget(editor.tabs);
  return page;
}

QWidget* SequenceEditors::make_output_editor(QGroupBox* frame) {
  QWidget* page = begin_record_editor(output_, frame, "xts_a_seq", &shown_.output);
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  auto* fields = make_fields(output_, true, page);
  immediateStop_ = new QCheckBox(fields);
  immediateStop_->setObjectName("chk_a_seq_sofortstopp");
  // Each of the three fields adds three layout items (label, edit, spacing), so index 9 puts the
  // box after the third field and before the trailing stretch.
  static_cast<QHBoxLayout*>(fields->layout())->insertWidget(9, immediateStop_);
  connect(immediateStop_, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    // While the notifier is locked nothing is written, and refresh puts the box back to the
    // project's value.
    if (context_.notifier.locked()) return refresh();
    record_edited(
        true, kImmediateStopText,
        set_sequence_immediate_stop(context_.project, context_.session, shown_.output, on));
  });
  layout->addWidget(fields);
  // The outputs that take part, in two rows of eight: each one checked gets a grid column.
  auto* boxes = new QGridLayout();
  boxes->setHorizontalSpacing(8);
  for (int k = 1; k <= kOutputCount; ++k) {
    auto* box = new QCheckBox(page);
    box->setObjectName(QString("chk_aseq_ausgang(%1)").arg(k - 1));
    // Output k lands in row (k-1)/8, column (k-1)%8: output 9 is row 1, column 0.
    boxes->addWidget(box, (k - 1) / 8, (k - 1) % 8);
    outputBoxes_[static_cast<size_t>(k - 1)] = box;
    connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
      if (refreshing_) return;
      if (context_.notifier.locked()) return refresh();
      record_edited(true, kOutputText,
                    set_sequence_output(context_.project, context_.session, shown_.output, k, on));
    });
  }
  layout->addLayout(boxes);
  // The grid starts on the record shown now; refresh_output moves it with set_number when the tab
  // changes.
  output_.grid =
      make_grid(static_cast<int>(SequenceKind::Output), shown_.output, "tab_seq", "cmb_seq", page);
  layout->addWidget(output_.grid, 1);
  return page;
}

QWidget* SequenceEditors::make_function_editor(QGroupBox* frame) {
  QWidget* page = begin_record_editor(function_, frame, "xts_f_seq", &shown_.function);
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  layout->addWidget(make_fields(function_, false, page));
  auto* modes = new QHBoxLayout();
  for (int m = 0; m < 4; ++m) {
    auto* option = new QRadioButton(page);
    option->setObjectName(QString("opt_f_sequenz(%1)").arg(m));
    runModes_[static_cast<size_t>(m)] = option;
    modes->addWidget(option);
    connect(option, &QRadioButton::toggled, this, [this, m](bool on) {
      // Switching radio buttons fires toggled for the one turned off and the one turned on; only
      // the latter writes, and its mode m also chooses the undo caption from kRunModeTexts.
      if (!on) return;
      if (refreshing_) return;
      if (context_.notifier.locked()) return refresh();
      record_edited(false, kRunModeTexts[m],
                    set_sequence_run_mode(context_.project, context_.session, shown_.function, m));
    });
  }
  retrigger_ = new QCheckBox(page);
  retrigger_->setObjectName("chk_funktionssequenz_retriggerbar");
  modes->addWidget(retrigger_);
  modes->addStretch(1);
  connect(retrigger_, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    if (context_.notifier.locked()) return refresh();
    record_edited(
        false, kRetriggerText,
        set_sequence_retriggerable(context_.project, context_.session, shown_.function, on));
  });
  layout->addLayout(modes);
  function_.grid = make_grid(static_cast<int>(SequenceKind::Function), shown_.function, "tab_f_seq",
                             "cmb_f_seq", page);
  layout->addWidget(function_.grid, 1);
  return page;
}

QWidget* SequenceEditors::make_servo_grid(int servo, QGroupBox* frame) {
  // Servo grids have no tabs or fields; `servo` is 1 or 2, while the object names count from 0.
  SequenceGrid* grid = make_grid(static_cast<int>(SequenceKind::Servo), servo,
                                 QString("tab_servo_seq(%1)").arg(servo - 1),
                                 QString("cmb_servo_seq(%1)").arg(servo - 1), frame);
  return grid;
}

void SequenceEditors::field_left(bool output, const Field& field) {
  if (refreshing_) return;
  if (context_.notifier.locked()) return refresh();
  const int shown = output ? shown_.output : shown_.function;
  // The text is read as a number and checked by edit_sequence_field for the shown record of this
  // kind.
  const EditResult result =
      edit_sequence_field(context_.project, context_.session, record_kind(output), shown,
                          field_of(field.field), field_number(0, std_text(field.edit->text())));
  // For a refused value the host shows the reason, refresh restores the project's value, and focus
  // goes back to the field if it is visible, so it can be corrected.
  if (!result.accepted) {
    context_.session.host.message(MessageIcon::Critical, result.title, result.message);
    refresh();
    if (field.edit->isVisible()) field.edit->setFocus();
    return;
  }
  // An accepted value goes through record_edited with the field's caption, so the undo step names
  // the field.
  record_edited(output, field.caption, result);
}

void SequenceEditors::record_edited(bool output, int caption, const EditResult& result) {
  RecordEditor& editor = output ? output_ : function_;
  // Only an edit that changed something makes the grid reload and log a step; refresh runs either
  // way so the controls show what the project now holds.
  if (changed_anything(result)) editor.grid->grid_model()->changed_beside_grid(caption);
  refresh();
}

void SequenceEditors::refresh_output() {
  // Nothing to show until the output editor has been attached.
  if (!output_.grid) return;
  // Called inside refresh, so the tab bar's handler returns at once.
  output_.tabs->setCurrentIndex(shown_.output - 1);
  output_.grid->grid_model()->set_number(shown_.output);
  output_.grid->grid_model()->reload();
  for (const Field& f : output_.fields)
    f.edit->setText(QString::number(sequence_field(context_.project, SequenceRecordKind::Output,
                                                   shown_.output, field_of(f.field))));
  immediateStop_->setChecked(output_immediate_stop(context_.project, shown_.output));
  for (int k = 1; k <= kOutputCount; ++k) {
    QCheckBox* box = outputBoxes_[static_cast<size_t>(k - 1)];
    box->setChecked(output_takes_part(context_.project, shown_.output, k));
    // Each output box's tooltip is that output's remark.
    box->setToolTip(qt(context_.project.outputRemarks[static_cast<size_t>(k - 1)]));
  }
}

void SequenceEditors::refresh_function() {
  if (!function_.grid) return;
  function_.tabs->setCurrentIndex(shown_.function - 1);
  function_.grid->grid_model()->set_number(shown_.function);
  function_.grid->grid_model()->reload();
  const int mode = function_run_mode(context_.project, shown_.function);
  for (const Field& f : function_.fields) {
    f.edit->setText(QString::number(sequence_field(context_.project, SequenceRecordKind::Function,
                                                   shown_.function, field_of(f.field))));
    // Without a loop the loop fields have nothing to say.
    f.edit->setEnabled(f.field == 0 || function_loop_fields_enabled(mode));
  }
  // The mode indexes the four radio buttons; checking one unchecks the others, as radio buttons
  // with the same parent are auto-exclusive.
  runModes_[static_cast<size_t>(mode)]->setChecked(true);
  retrigger_->setChecked(function_retriggerable(context_.project, shown_.function));
}

void SequenceEditors::refresh() {
  // Skipped while a project is being loaded.
  if (context_.project.loading) return;
  // Saving and restoring the old flag lets a refresh run inside another without clearing the flag
  // too early.
  const bool was = refreshing_;
  refreshing_ = true;
  refresh_output();
  refresh_function();
  // Output and function grids were reloaded above; servo grids are reloaded only here.
  for (SequenceGrid* grid : grids_)
    if (grid->grid_model()->kind() == SequenceKind::Servo) grid->grid_model()->reload();
  set_frame_titles();
  refreshing_ = was;
}

void SequenceEditors::set_frame_titles() {
  // Titles come from each record grid's model and so name the number shown, e.g. a function
  // sequence 3 after its third tab is picked.
  for (const RecordEditor* editor : {&output_, &function_})
    if (editor->frame) editor->frame->setTitle(editor->grid->grid_model()->title());
}

void SequenceEditors::apply_captions() {
  const LanguageTable& texts = context_.session.texts;
  for (RecordEditor* editor : {&output_, &function_}) {
    // Skips record editors whose frame has not been attached.
    if (!editor->tabs) continue;
    // Tab n reads the sequence caption, a blank and n + 1, since tab indexes start at 0.
    for (int n = 0; n < kSequenceCount; ++n)
      editor->tabs->setTabText(n, qt(texts.text(kSequenceTab)) + ' ' + QString::number(n + 1));
    for (const Field& f : editor->fields) {
      f.label->setText(qt(texts.text(f.caption)));
      label_field(*f.label, *f.edit);
    }
  }
  // immediateStop_ exists only once the output editor is built, and retrigger_ only once the
  // function editor is built.
  if (immediateStop_) {
    immediateStop_->setText(qt(texts.text(kImmediateStopText)));
    for (int k = 1; k <= kOutputCount; ++k)
      outputBoxes_[static_cast<size_t>(k - 1)]->setText(qt(output_column_heading(k, texts)));
  }
  if (retrigger_) {
    retrigger_->setText(qt(texts.text(kRetriggerText)));
    for (int m = 0; m < 4; ++m)
      runModes_[static_cast<size_t>(m)]->setText(qt(texts.text(kRunModeTexts[m])));
  }
  for (SequenceGrid* grid : grids_) {
    // Reloading first gives fit_to_content the headings in the new language.
    grid->grid_model()->reload();
    grid->fit_to_content();
  }
  set_frame_titles();
}

}  // namespace sonarik
