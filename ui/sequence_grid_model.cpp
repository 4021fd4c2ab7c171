/*
 * Table model over one sequence of the project: output, function or servo, chosen by kind_ and
 * numbered by index_. read_project copies what the grid shows: output and function sequences
 * through their load functions, servo only a step count, since servo cells are read straight from
 * the project. Each edit calls an image/ function on the project, and finish_edit reloads and
 * emits one notifier.edited signal named through step_name, so the undo history says which
 * sequence and step changed. reload repaints in place when the shape is unchanged, and resets the
 * model otherwise.
 */
#include "ui/sequence_grid_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "image/function_catalogue.h"
#include "image/model_edit.h"
#include "image/sequence_edits.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kStepText = 429;
constexpr int kOutputSequenceText = 425;    // "Output sequence " and the number
constexpr int kFunctionSequenceText = 629;  // "Function sequence", a blank and the number
constexpr int kServo1SequenceText = 459;

// Function grid columns.
constexpr int kFunctionColumn = 0;
constexpr int kSwitchColumn = 1;
// Servo grid columns.
constexpr int kPositionColumn = 0;

QColor colour_of(StepColour colour) {
  // Splits 0xRRGGBB into its red, green and blue bytes.
  const auto rgb = [](uint32_t v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); };
  switch (colour) {
    case StepColour::OutsideLoop:
      return rgb(kOutsideLoopRgb);
    case StepColour::InsideLoop:
      return rgb(kInsideLoopRgb);
    case StepColour::White:
      break;
  }
  // White steps fall through to plain white.
  return Qt::white;
}

}  // namespace

SequenceGridModel::SequenceGridModel(MainContext& context, SequenceKind kind, int index,
                                     QObject* parent)
    : QAbstractTableModel(parent), context_(context), kind_(kind), index_(index) {
  read_project();
}

void SequenceGridModel::set_number(int number) {
  // The same number needs no reread.
  if (number == index_) return;
  index_ = number;
  reload();
}

char SequenceGridModel::decimal_mark() const {
  return context_.session.host.decimal_mark();
}

void SequenceGridModel::reload() {
  // The page does not show a project while it is being filled; the load refreshes it at its end.
  if (context_.project.loading) return;
  // The old shape is saved before read_project replaces it.
  const int rows = rowCount();
  const int columns = columnCount();
  // The output list is compared too: the same count of columns with other outputs in them is a new
  // shape.
  const std::vector<int> outputColumns = output_.columns;
  read_project();
  // A grid of the same shape only repaints, so a list open in a cell stays where it is.
  if (rows == rowCount() && columns == columnCount() && outputColumns == output_.columns) {
    // The guard skips empty grids, where index(rows - 1, columns - 1) would be invalid.
    if (rows > 0 && columns > 0) emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    // Headings repaint as well, since they depend on the outputs and the language.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(columns - 1, 0));
    return;
  }
  // The reset makes views refetch rows and columns; SequenceGrid refits on modelReset.
  beginResetModel();
  endResetModel();
}

void SequenceGridModel::read_project() {
  switch (kind_) {
    case SequenceKind::Output:
      output_ = load_output_sequence(context_.project, index_, decimal_mark());
      break;
    case SequenceKind::Function:
      function_ = load_function_sequence(context_.project, index_, decimal_mark());
      break;
    case SequenceKind::Servo:
      // The stored count is clamped to 0..kServoSteps, so a bad value cannot give a negative or
      // oversized row count.
      servoSteps_ =
          std::clamp(servo_sequence_options(context_.project, index_).stepCount, 0, kServoSteps);
      break;
  }
}

int SequenceGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  switch (kind_) {
    case SequenceKind::Output:
      return static_cast<int>(output_.cells.size());
    case SequenceKind::Function:
      return static_cast<int>(function_.rows.size());
    case SequenceKind::Servo:
      return servoSteps_;
  }
  return 0;
}

int SequenceGridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  switch (kind_) {
    case SequenceKind::Output:
      // Column 0 is the duration, followed by one column for each output in output_.columns.
      return 1 + static_cast<int>(output_.columns.size());
    case SequenceKind::Function:
      // Function grids have the function, the on/off switch and, in column 2, the duration.
      return 3;
    case SequenceKind::Servo:
      // Servo grids have position and speed.
      return 2;
  }
  return 0;
}

QVariant SequenceGridModel::data(const QModelIndex& cell, int role) const {
  if (!cell.isValid()) return {};
  // Steps count from 1 for the colour rules.
  const int step = cell.row() + 1;
  const auto row = static_cast<size_t>(cell.row());
  const LanguageTable& texts = context_.session.texts;
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    switch (kind_) {
      case SequenceKind::Output:
        return qt(output_.cells[row][static_cast<size_t>(cell.column())]);
      case SequenceKind::Function: {
        const FunctionSequenceStep& s = function_.rows[row];
        if (cell.column() == kFunctionColumn)
          return qt(funktion_2_cmb(context_.project, texts, s.function));
        if (cell.column() == kSwitchColumn) return qt(switch_cell_text(s.on, texts));
        return qt(s.duration);
      }
      case SequenceKind::Servo: {
        // The servo number picks which columns of servoSequence hold its position and speed.
        const ServoColumn column = cell.column() == kPositionColumn ? servo_position_column(index_)
                                                                    : servo_speed_column(index_);
        return qt(context_.project.servoSequence[row][column]);
      }
    }
  }
  if (role == Qt::TextAlignmentRole) {
    const bool left = kind_ == SequenceKind::Function && cell.column() == kFunctionColumn;
    // Function names are left aligned; every other cell is centred.
    return QVariant::fromValue(Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignHCenter));
  }
  if (role == Qt::BackgroundRole && kind_ != SequenceKind::Servo) {
    // The colour depends on where the step lies against the loop and, for functions, on the run
    // mode.
    const StepColour colour =
        kind_ == SequenceKind::Output
            ? output_step_colour(step, output_.loopStart, output_.loopEnd)
            : function_step_colour(step, function_.loopStart, function_.loopEnd, function_.runMode);
    return QBrush(colour_of(colour));
  }
  // Black text stays readable on the coloured backgrounds whatever the palette.
  if (role == Qt::ForegroundRole && kind_ != SequenceKind::Servo) return QBrush(Qt::black);
  if (role == Qt::ToolTipRole && kind_ == SequenceKind::Function &&
      cell.column() == kFunctionColumn)
    return qt(funktion_tooltip(context_.project, function_.rows[row].function));
  return {};
}

QVariant SequenceGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const LanguageTable& texts = context_.session.texts;
  if (orientation == Qt::Vertical) {
    // Row headers show the step number from step_number_text.
    if (role == Qt::DisplayRole) return qt(step_number_text(section + 1));
    if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
    return {};
  }
  if (role == Qt::ToolTipRole && kind_ == SequenceKind::Output) {
    // An output's remark says what the user wired to it.
    const int output = output_of_column(section);
    if (output > 0) return qt(context_.project.outputRemarks[static_cast<size_t>(output - 1)]);
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  std::vector<std::string> headings;
  switch (kind_) {
    case SequenceKind::Output:
      headings = output_grid_headings(output_.columns, texts);
      break;
    case SequenceKind::Function:
      headings = function_grid_headings(texts);
      break;
    case SequenceKind::Servo:
      headings = servo_grid_headings(texts);
      break;
  }
  // Column 0 of the headings is the step number, which the row headers show.
  const auto at = static_cast<size_t>(section + 1);
  // The headings have the step number at index 0, so section s reads headings[s + 1]; sections
  // past the end get no heading.
  return at < headings.size() ? qt(headings[at]) : QVariant();
}

Qt::ItemFlags SequenceGridModel::flags(const QModelIndex& cell) const {
  if (!cell.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only list cells are editable through the delegate; function and switch cells are handled by
  // SequenceGrid::open_cell.
  if (cell_kind(cell) == Cell::List) f |= Qt::ItemIsEditable;
  return f;
}

SequenceGridModel::Cell SequenceGridModel::cell_kind(const QModelIndex& cell) const {
  if (kind_ == SequenceKind::Function) {
    if (cell.column() == kFunctionColumn) return Cell::Function;
    if (cell.column() == kSwitchColumn) return Cell::Switch;
  }
  return Cell::List;
}

DropDownList SequenceGridModel::list_for(const QModelIndex& cell) const {
  SequenceList list = SequenceList::OutputDuration;
  switch (kind_) {
    case SequenceKind::Output:
      list = cell.column() == 0 ? SequenceList::OutputDuration : SequenceList::Brightness;
      break;
    case SequenceKind::Function:
      list = SequenceList::FunctionDuration;
      break;
    case SequenceKind::Servo:
      list = cell.column() == kPositionColumn ? servo_position_list(context_.project, index_)
                                              : SequenceList::ServoSpeed;
      break;
  }
  // The list is chosen by kind and column and gets the cell's shown text and the host's decimal
  // mark.
  return drop_down_list(list, std_text(data(cell, Qt::DisplayRole).toString()), decimal_mark());
}

int SequenceGridModel::function_at(int step) const {
  // Gives 0 for non-function grids and for steps outside 1..rowCount.
  if (kind_ != SequenceKind::Function || step < 1 || step > rowCount()) return 0;
  return function_.rows[static_cast<size_t>(step - 1)].function;
}

int SequenceGridModel::output_of_column(int column) const {
  // Column 1 is the first entry of output_.columns; column 0, out-of-range columns and non-output
  // grids give 0, which callers read as no output.
  if (kind_ != SequenceKind::Output || column < 1 ||
      column > static_cast<int>(output_.columns.size()))
    return 0;
  return output_.columns[static_cast<size_t>(column - 1)];
}

bool SequenceGridModel::setData(const QModelIndex& cell, const QVariant& value, int role) {
  // Only list cells are written here; the column goes on one-based, like the step.
  if (role != Qt::EditRole || !cell.isValid() || cell_kind(cell) != Cell::List) return false;
  const int step = cell.row() + 1;
  return finish_edit(edit_sequence_cell(context_.project, context_.session, {kind_, index_}, step,
                                        cell.column() + 1, std_text(value.toString())),
                     step_name(kStepText, step));
}

bool SequenceGridModel::toggle_switch(int step) {
  if (kind_ != SequenceKind::Function) return false;
  return finish_edit(toggle_sequence_switch(context_.project, context_.session, index_, step),
                     step_name(kStepText, step));
}

bool SequenceGridModel::choose_function(int step, int function) {
  if (kind_ != SequenceKind::Function) return false;
  return finish_edit(
      choose_sequence_function(context_.project, context_.session, index_, step, function),
      step_name(kStepText, step));
}

bool SequenceGridModel::delete_step(int step) {
  // Delete and insert steps are named without a step number.
  return finish_edit(
      delete_sequence_step(context_.project, context_.session, {kind_, index_}, step),
      step_name(kDeleteStepText));
}

bool SequenceGridModel::insert_step(int step) {
  return finish_edit(
      insert_sequence_step(context_.project, context_.session, {kind_, index_}, step),
      step_name(kInsertStepText));
}

bool SequenceGridModel::copy_output(int sourceOutput, const std::optional<std::string>& answer) {
  if (kind_ != SequenceKind::Output) return false;
  return finish_edit(
      copy_sequence_output(context_.project, context_.session, index_, sourceOutput, answer),
      step_name(kCopyOutputText));
}

// For edits made outside this model's calls: unlike finish_edit it always reloads and always logs
// a step.
void SequenceGridModel::changed_beside_grid(int what) {
  reload();
  emit context_.notifier.edited(step_name(what));
}

bool SequenceGridModel::finish_edit(const EditResult& result, const QString& step) {
  // An edit that changed nothing emits no step and leaves the grid as it is; the result tells the
  // grid whether to run onEdited.
  if (!changed_anything(result)) return false;
  reload();
  emit context_.notifier.edited(step);
  return true;
}

QString SequenceGridModel::title() const {
  const LanguageTable& texts = context_.session.texts;
  switch (kind_) {
    case SequenceKind::Output:
      // The output title adds no blank between text and number; the function title adds one.
      return qt(texts.text(kOutputSequenceText)) + QString::number(index_);
    case SequenceKind::Function:
      return qt(texts.text(kFunctionSequenceText)) + ' ' + QString::number(index_);
    case SequenceKind::Servo:
      break;
  }
  // Servo titles are consecutive texts: servo 1 uses kServo1SequenceText and servo 2 the next one.
  return qt(texts.text(kServo1SequenceText + index_ - 1));
}

QString SequenceGridModel::step_name(int textNumber, int step) const {
  // "Output sequence 2: Step 05", so the Edit menu says which sequence an undo takes back.
  QString what = qt(context_.session.texts.text(textNumber));
  if (step > 0) what += ' ' + qt(step_number_text(step));
  return title() + ": " + what;
}

}  // namespace sonarik
