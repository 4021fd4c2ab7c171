// The one generic builder of the configuration page: it makes the widgets of a frame from the
// page table, names them as the table says, and keeps each bound to its setting. An edit goes to
// the project through the model adapter; afterwards every built control shows the project again.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "core/config_page_table.h"

class QGroupBox;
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

 private:
  struct Bound {
    const PageControl* control;
    QWidget* widget;
  };
  struct BuiltFrame {
    const PageFrame* frame;
    QGroupBox* box;
    QStackedWidget* channels;  // nullptr when the frame has no per-channel controls
  };

  QWidget* make_control(const PageControl& control, QWidget* parent);
  void bind(const PageControl& control, QWidget* widget);
  void edited(const PageControl& control, const std::string& value);
  void refresh_control(const Bound& bound);
  void refresh_lists();
  void reset_clicked(int group);
  void toggle_light(int row, int light);

  MainContext& context_;
  std::vector<Bound> bound_;
  std::vector<BuiltFrame> frames_;
  std::vector<LightSwitchGrid*> grids_;
  int shownChannel_ = 2;
  int listedChannels_ = 0;
  bool refreshing_ = false;
};

}  // namespace sonarik
