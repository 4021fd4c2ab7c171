// The one generic builder of the configuration page: it makes the widgets of a frame from the
// page table, names them as the table says, and keeps each bound to the edit path. A widget edit
// goes to apply_edit; the controls it reports as changed show their new state. Widgets hold no
// rule and no value of their own.
#pragma once

#include <QHash>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "core/host.h"
#include "image/config_edit.h"
#include "image/config_page_table.h"
#include "ui/frame_captions.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QStackedWidget;
class QWidget;

namespace sonarik {

struct MainContext;
class LightSwitchGrid;

class ConfigBinder : public QObject {
 public:
  ConfigBinder(MainContext& context, QObject* parent);

  // The frame `fra_config(number)` with all its controls; apply_captions and refresh then
  // caption it and show the project.
  QGroupBox* build_frame(const PageFrame& frame, QWidget* parent);

  // Every control built so far shows the project again.
  void refresh();
  void apply_captions();
  // Shows the controls of proportional channel `channel` (2..16) in the channel frames.
  void show_channel(int channel);
  int shown_channel() const { return shownChannel_; }
  // Run after every refresh, for what the page itself shows of the project.
  std::function<void()> onRefreshed;
  // The output and function sequence the editors show, which their reset buttons reset.
  std::function<ShownSequences()> shownSequences;

  // What a widget hands over when the user changed it (also used by the window tests).
  void edited(const PageControl& control, const ControlValue& value);
  // An edit from an editor that is not built from the page table (the diagrams). A drag hands
  // over each position with `endsStep` false and its last one again with true, so the whole
  // drag becomes one step of the undo history.
  void edit_control(const ControlId& id, const ControlValue& value, bool endsStep = true);

 private:
  struct Bound {
    const PageControl* control;
    QWidget* widget;
    ControlId id;
    bool known;  // the edit path has the control
  };
  struct BuiltFrame {
    const PageFrame* frame;
    QGroupBox* box;
    QStackedWidget* channels;  // nullptr when the frame has no per-channel controls
  };

  QWidget* make_control(const PageControl& control, QWidget* parent);
  void choose_function(const PageControl& control, QWidget* picker);
  void refresh_control(const Bound& bound);
  void refresh_frames();
  void refresh_grids();
  // The edit's step is named as the edit path names it; none while `endsStep` is false.
  void after_edit(const EditResult& result, const Bound* edited, bool endsStep = true);
  void place_in_sentence(QCheckBox& sentence, QLineEdit& field);
  void reset_clicked(int group);
  void toggle_light(int row, int light);

  MainContext& context_;
  std::vector<Bound> bound_;
  QHash<QString, size_t> byName_;
  std::vector<BuiltFrame> frames_;
  std::vector<LightSwitchGrid*> grids_;
  std::vector<std::pair<QCheckBox*, QLineEdit*>> inlineFields_;
  std::vector<std::vector<CaptionedControl>> captioned_;  // per frame
  // The channel pages open on Prop #3: Prop #2 is the steering channel, which rarely switches
  // functions.
  int shownChannel_ = 3;
  bool refreshing_ = false;
};

}  // namespace sonarik
