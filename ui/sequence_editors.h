// The sequence editors of the configuration page: the output sequence (tab strip `xts_a_seq`,
// its fields and output boxes, grid `tab_seq`) in fra_config(33), the function sequence
// (`xts_f_seq`, fields, run mode, grid `tab_f_seq`) in fra_config(34) and the servo sequence
// grids `tab_servo_seq(0)` and `(1)` in fra_config(37) and (38). Each control writes the
// shown record through the rules of image/ and the grids show the record again; every edit
// marks the project changed once and becomes one step of the undo history.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <vector>

#include "core/host.h"
#include "image/config_edit.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;
class QWidget;

namespace sonarik {

struct MainContext;
class SequenceGrid;
class SequenceGridModel;

class SequenceEditors : public QObject {
 public:
  SequenceEditors(MainContext& context, QObject* parent);

  // Puts the editor that belongs in frame `box` (fra_config(n)) into it; other frames are left.
  void attach(QGroupBox* box);
  // Every editor built so far shows the project again.
  void refresh();
  void apply_captions();
  ShownSequences shown() const { return shown_; }
  // The grids built so far (tab_seq, tab_f_seq, tab_servo_seq(j)).
  const std::vector<SequenceGrid*>& grids() const { return grids_; }

  // Run after an edit that may change controls outside the editors (servo step counts).
  std::function<void()> onEdited;

 private:
  struct Field {
    QLabel* label;
    QLineEdit* edit;
    int caption;
    int field;  // 0 steps, 1 loop start, 2 loop end
  };
  struct RecordEditor {
    QGroupBox* frame = nullptr;
    QTabBar* tabs = nullptr;
    SequenceGrid* grid = nullptr;
    std::vector<Field> fields;
  };

  // The page of an output or function editor with its tab strip on top.
  QWidget* begin_record_editor(RecordEditor& editor, QGroupBox* frame, const char* tabs,
                               int* shown);
  QWidget* make_output_editor(QGroupBox* frame);
  QWidget* make_function_editor(QGroupBox* frame);
  QWidget* make_servo_grid(int servo, QGroupBox* frame);
  QTabBar* make_tabs(const char* name, QWidget* parent, int* shown);
  QWidget* make_fields(RecordEditor& editor, bool output, QWidget* parent);
  SequenceGrid* make_grid(int kind, int index, const QString& name, const QString& listName,
                          QWidget* parent);
  void field_left(bool output, const Field& field);
  // The record changed by an edit beside the grid: the grid follows and names the step.
  void record_edited(bool output, int caption, const EditResult& result);
  void refresh_output();
  void refresh_function();
  void set_frame_titles();

  MainContext& context_;
  ShownSequences shown_;
  RecordEditor output_;
  RecordEditor function_;
  std::array<QCheckBox*, 16> outputBoxes_{};
  QCheckBox* immediateStop_ = nullptr;
  std::array<QRadioButton*, 4> runModes_{};
  QCheckBox* retrigger_ = nullptr;
  std::vector<SequenceGrid*> grids_;
  bool refreshing_ = false;
};

}  // namespace sonarik
