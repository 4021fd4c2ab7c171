/*
 * Table view over one sequence model that turns clicks, keys and a pop-up menu into model edits.
 * open_cell chooses by the model's cell kind: a list cell opens the delegate's drop-down, a
 * function cell opens the shared function chooser, and a switch cell toggles at once. Each command
 * first checks busy(), the locked notifier, and hands the model's changed flag to after_edit,
 * which runs onEdited only when the project changed. fit_to_content sizes the columns and the view
 * itself, and runs again on every model reset.
 */
#include "ui/sequence_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "ui/function_chooser_dialog.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"
#include "ui/sequence_grid_model.h"
#include "ui/sequence_list_delegate.h"
#include "ui/twips.h"

namespace sonarik {
namespace {

constexpr int kStepRowTwips = 320;
constexpr int kRowsBeforeScrolling = 12;
constexpr int kCopyOutputPrompt = 436;

// Adding 0.5 before the cast rounds a positive result to the nearest pixel.
int pixels(int twips) {
  return static_cast<int>(twips / kTwipsPerPixel + 0.5);
}

// The column widths the grids were drawn with; a heading or a list entry that needs more gets it.
int column_twips(SequenceKind kind, int column) {
  switch (kind) {
    case SequenceKind::Output:
      return 990;
    case SequenceKind::Function:
      // In a function grid only column 0, the function name, gets the wider base width.
      return column == 0 ? 2910 : 990;
    case SequenceKind::Servo:
      return 1100;
  }
  return 990;
}

// The pop-up menu's object name prefix and the index of each of its entries.
struct MenuLayout {
  const char* name;
  // Indices in the menu's object names; copy is -1 where the menu has no copy entry.
  int remove, insert, copy, exportAt, importAt;
};
MenuLayout menu_layout(SequenceKind kind) {
  switch (kind) {
    case SequenceKind::Output:
      // Separators count as entries: delete 0, insert 1, separator 2, copy 3, separator 4, export
      // 5, import 6; without copy, export and import are 3 and 4.
      return {"mnu_a_sequenz", 0, 1, 3, 5, 6};
    case SequenceKind::Function:
      return {"mnu_f_sequenz", 0, 1, -1, 3, 4};
    case SequenceKind::Servo:
      return {"mnu_s_sequenz", 0, 1, -1, 3, 4};
  }
  return {"", 0, 1, -1, 3, 4};
}

}  // namespace

SequenceGrid::SequenceGrid(MainContext& context, SequenceGridModel* model, const QString& listName,
                           QWidget* parent)
    : QTableView(parent), context_(context), model_(model) {
  setModel(model);
  setItemDelegate(new SequenceListDelegate(listName, this));
  // Qt opens an editor itself only on the edit key; clicks, Enter and Space go through open_cell.
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row height is the step row's twips in pixels plus 4, but never under 24 pixels.
  verticalHeader()->setDefaultSectionSize(std::max(pixels(kStepRowTwips) + 4, 24));
  horizontalHeader()->setHighlightSections(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QTableView::clicked, this, &SequenceGrid::open_cell);
  connect(this, &QWidget::customContextMenuRequested, this, &SequenceGrid::open_menu);
  // A reset means rows or columns changed, so the sizes are worked out again; a same-shape reload
  // only repaints and keeps them.
  connect(model, &QAbstractItemModel::modelReset, this, &SequenceGrid::fit_to_content);
  fit_to_content();
}

bool SequenceGrid::busy() const {
  return context_.notifier.locked();
}

void SequenceGrid::fit_to_content() {
  const QFontMetrics metrics = fontMetrics();
  // Room for the widest list entry and the list's arrow, so an open list hides nothing.
  const int listWidth = metrics.horizontalAdvance("000.000 ms") + 36;
  for (int c = 0; c < model_->columnCount(); ++c) {
    const int heading = metrics.horizontalAdvance(
        model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    // Each column takes the largest of its base width, the list's width and its heading plus 16
    // pixels.
    int width = std::max({pixels(column_twips(model_->kind(), c)), listWidth, heading + 16});
    // Function names differ in length, so the function column also widens to the longest row text
    // plus 12 pixels.
    if (model_->kind() == SequenceKind::Function && c == 0) {
      for (int r = 0; r < model_->rowCount(); ++r)
        width =
            std::max(width, metrics.horizontalAdvance(model_->index(r, c).data().toString()) + 12);
    }
    setColumnWidth(c, width);
  }
  verticalHeader()->setMinimumWidth(metrics.horizontalAdvance("000") + 12);
  // As wide as its columns, and tall enough for a dozen steps (all ten of a servo) before it
  // scrolls, so the white space of an unused grid does not fill the page.
  const int frame = 2 * frameWidth();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The maximum width is the row header, frame, a vertical scroll bar and all columns, so the view
  // never grows past its content; the minimum is capped at 480 pixels.
  int width = verticalHeader()->sizeHint().width() + frame + scrollBar;
  for (int c = 0; c < model_->columnCount(); ++c) width += columnWidth(c);
  setMaximumWidth(width);
  setMinimumWidth(std::min(width, 480));
  const int rowHeight = verticalHeader()->defaultSectionSize();
  const int header = horizontalHeader()->sizeHint().height();
  // The minimum height shows up to 12 rows and at least one even when empty; the maximum holds all
  // rows, so 5 steps give exactly 5 rows and 20 steps give between 12 and 20.
  const int shownRows = std::min(std::max(model_->rowCount(), 1), kRowsBeforeScrolling);
  setMinimumHeight(header + shownRows * rowHeight + frame);
  setMaximumHeight(header + std::max(model_->rowCount(), 1) * rowHeight + frame);
}

void SequenceGrid::close_list() {
  // The delegate's open list is a QComboBox directly on the viewport; RevertModelCache closes it
  // without writing to the model.
  for (QComboBox* list : viewport()->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
    closeEditor(list, QAbstractItemDelegate::RevertModelCache);
}

void SequenceGrid::open_cell(const QModelIndex& cell) {
  // Does nothing while the notifier is locked.
  if (!cell.isValid() || busy()) return;
  setCurrentIndex(cell);
  switch (model_->cell_kind(cell)) {
    case SequenceGridModel::Cell::List:
      edit(cell);
      break;
    case SequenceGridModel::Cell::Function:
      // The model counts steps from 1 and the view rows from 0.
      choose_function(cell.row() + 1);
      break;
    case SequenceGridModel::Cell::Switch:
      after_edit(model_->toggle_switch(cell.row() + 1));
      break;
  }
}

void SequenceGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // While a list is open these keys go to the list, not to open_cell.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
      state() != QAbstractItemView::EditingState) {
    open_cell(currentIndex());
    return;
  }
  if (key == Qt::Key_Delete && currentIndex().isValid()) {
    delete_step(currentIndex().row() + 1);
    return;
  }
  if (key == Qt::Key_Insert && currentIndex().isValid()) {
    insert_step(currentIndex().row() + 1);
    return;
  }
  QTableView::keyPressEvent(event);
}

void SequenceGrid::choose_function(int step) {
  FunctionChooserDialog& chooser = FunctionChooserDialog::of(this);
  chooser.apply_captions(context_.project, context_.session.texts);
  const int current = model_->function_at(step);
  // A function sequence may not start itself: the chooser greys its own start function.
  chooser.prepare(context_.project.cv,
                  {PickerWindow::Main, kFunctionSequencePicker, model_->number()}, current);
  // run gets the current function; when the user picks the same one, nothing is written.
  const int chosen = chooser.run(current);
  if (chosen != current) after_edit(model_->choose_function(step, chosen));
}

void SequenceGrid::after_edit(bool changed) {
  if (changed && onEdited) onEdited();
}

void SequenceGrid::delete_step(int step) {
  if (!busy()) after_edit(model_->delete_step(step));
}

void SequenceGrid::insert_step(int step) {
  if (!busy()) after_edit(model_->insert_step(step));
}

void SequenceGrid::copy_output(int column) {
  const int source = model_->output_of_column(column);
  // Column 0 and any column without an output give 0, so nothing is copied.
  if (busy() || source == 0) return;
  const LanguageTable& texts = context_.session.texts;
  bool ok = false;
  const QString answer =
      QInputDialog::getText(this, qt(texts.text(kCopyOutputText)),
                            qt(texts.text(kCopyOutputPrompt)), QLineEdit::Normal, QString(), &ok);
  // A cancelled dialog passes nullopt rather than an empty answer, so the model can tell
  // cancelling from an empty entry.
  const std::optional<std::string> given =
      ok ? std::optional<std::string>(std_text(answer)) : std::nullopt;
  after_edit(model_->copy_output(source, given));
}

void SequenceGrid::export_sequence() {
  if (busy()) return;
  command_export_sequence(context_.project, context_.session, model_->kind(), model_->number());
}

void SequenceGrid::import_sequence() {
  if (busy()) return;
  // A refused file leaves the project as it was and says why through the host.
  if (!command_import_sequence(context_.project, context_.session, model_->kind(),
                               model_->number()))
    return;
  // The import wrote the project outside the model's edit calls, so the model reloads and logs the
  // step itself.
  model_->changed_beside_grid(kImportSequenceText);
  after_edit(true);
}

void SequenceGrid::open_menu(const QPoint& at) {
  if (busy()) return;
  const QModelIndex cell = indexAt(at);
  // A right click on blank space gives step 0, which disables delete and insert.
  const int step = cell.isValid() ? cell.row() + 1 : 0;
  if (cell.isValid()) setCurrentIndex(cell);
  const LanguageTable& texts = context_.session.texts;
  const MenuLayout layout = menu_layout(model_->kind());
  QMenu menu(this);
  // Each action is named from the menu's prefix and its index, e.g. mnu_a_sequenz(3) for the
  // output copy entry, and the command is connected to its triggered signal.
  const auto add = [&](int index, int text, auto command, bool enabled) {
    QAction* action = menu.addAction(qt(texts.text(text)));
    action->setObjectName(QString("%1(%2)").arg(layout.name).arg(index));
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, command);
  };
  add(
      layout.remove, kDeleteStepText, [this, step] { delete_step(step); }, step > 0);
  add(
      layout.insert, kInsertStepText, [this, step] { insert_step(step); }, step > 0);
  menu.addSeparator();
  if (layout.copy >= 0) {
    // Outside a cell, column 0 is used; it has no output, so the copy entry is disabled.
    const int column = cell.isValid() ? cell.column() : 0;
    add(
        layout.copy, kCopyOutputText, [this, column] { copy_output(column); },
        model_->output_of_column(column) > 0);
    menu.addSeparator();
  }
  add(
      layout.exportAt, kExportSequenceText, [this] { export_sequence(); }, true);
  add(
      layout.importAt, kImportSequenceText, [this] { import_sequence(); }, true);
  // exec blocks until the menu closes; the commands captured step and column by value.
  menu.exec(viewport()->mapToGlobal(at));
}

}  // namespace sonarik
