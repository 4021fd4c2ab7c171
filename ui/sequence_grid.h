// A sequence grid (`tab_seq`, `tab_f_seq`, `tab_servo_seq(j)`) over its SequenceGridModel. A
// click, Enter, Space or F2 on a cell opens what edits it: the drop-down list (`cmb_seq`,
// `cmb_f_seq`, `cmb_servo_seq(j)`) over the cell, the function chooser for a function, or
// switches a step on or off. A right click opens the sequence's pop-up menu: delete or insert a
// step, copy an output's steps to another output, export or import the sequence.
#pragma once

#include <QTableView>
#include <functional>

namespace sonarik {

struct MainContext;
class SequenceGridModel;

class SequenceGrid : public QTableView {
 public:
  // `listName` is the object name the cell's drop-down list gets.
  SequenceGrid(MainContext& context, SequenceGridModel* model, const QString& listName,
               QWidget* parent);

  SequenceGridModel* grid_model() const { return model_; }
  // Opens the editor of `cell` as a click on it does.
  void open_cell(const QModelIndex& cell);
  // Closes an open list without committing it.
  void close_list();
  // Widths of the columns after the columns or the language changed.
  void fit_to_content();

  // The pop-up menu's commands, for the step (1..) the menu was opened on.
  void delete_step(int step);
  void insert_step(int step);
  void copy_output(int column);
  void export_sequence();
  void import_sequence();

  // Run after every edit: the page's fields show step counts and options the edit may change.
  std::function<void()> onEdited;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void open_menu(const QPoint& at);
  void choose_function(int step);
  bool busy() const;
  void after_edit(bool changed);

  MainContext& context_;
  SequenceGridModel* model_;
};

}  // namespace sonarik
