// The steps of one output, function or servo sequence as a table: one row per step, the columns
// the grid shows (output: the duration, then the brightness of every output that takes part;
// function: the function, on/off, the duration; servo: the position and the speed). The record
// (or the servo texts) in the project is the only copy: the model reads it again after every
// change, and every edit goes through the sequence edits of image/ (which mark the project
// changed when it changed) and becomes one step of the undo history.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "image/config_edit.h"
#include "image/sequence_editing.h"
#include "image/sequence_files.h"
#include "image/sequence_images.h"

namespace sonarik {

struct MainContext;

// The texts of the pop-up menu's commands, which also name their steps in the Edit menu.
enum SequenceCommandText {
  kDeleteStepText = 430,
  kInsertStepText = 431,
  kCopyOutputText = 435,
  kExportSequenceText = 437,
  kImportSequenceText = 438,
};

class SequenceGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // What a cell holds, so the view knows how the user edits it.
  enum class Cell { List, Function, Switch };

  SequenceGridModel(MainContext& context, SequenceKind kind, int index, QObject* parent);

  SequenceKind kind() const { return kind_; }
  // The output or function sequence (1..8) or the servo (1..2) shown.
  int number() const { return index_; }
  void set_number(int number);
  // Reads the project again (after a load, an undo, a field or a reset of the page).
  void reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& cell, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& cell) const override;
  // A committed drop-down list: the entry's text becomes the cell's value.
  bool setData(const QModelIndex& cell, const QVariant& value, int role = Qt::EditRole) override;

  Cell cell_kind(const QModelIndex& cell) const;
  // The list a List cell opens, with its entries and the one it opens at.
  DropDownList list_for(const QModelIndex& cell) const;
  // The function of a Function cell.
  int function_at(int step) const;
  // "Output sequence 2", "2 Function sequence", "Servo 1 sequence": the caption of its frame.
  QString title() const;
  // The output of an output grid column; 0 for the duration column.
  int output_of_column(int column) const;

  // Edits besides the lists; each returns false, changing nothing, when there is nothing to do.
  bool toggle_switch(int step);
  bool choose_function(int step, int function);
  bool delete_step(int step);
  bool insert_step(int step);
  bool copy_output(int sourceOutput, const std::optional<std::string>& answer);
  // The project was changed beside the grid (an import, a field or box of the page), which
  // marked it: the grid shows it again and the change becomes one step of history named after
  // language text `what`.
  void changed_beside_grid(int what);

 private:
  void read_project();
  bool finish_edit(const EditResult& result, const QString& step);
  QString step_name(int textNumber, int step = 0) const;
  char decimal_mark() const;

  MainContext& context_;
  SequenceKind kind_;
  int index_;
  // What the grid shows of the record, read by the image rules' load (refreshed, never edited).
  OutputSequenceView output_;
  FunctionSequenceView function_;
  int servoSteps_ = 0;
};

}  // namespace sonarik
