// Page 6 of the main tab strip: the configuration picture `pic_konfig_1` with its own tab strip
// `xts_konfig`. Each tab is built from the page table the first time it is shown, so the window
// starts without making the thousands of controls of tabs nobody opened.
#pragma once

#include <QWidget>
#include <array>

#include "core/host.h"

class QTabBar;
class QTabWidget;

namespace sonarik {

class ConfigBinder;
class SequenceEditors;
class DrivingSoundDiagram;
class LanguageTable;
class ThresholdDiagram;
class ThrottleCurveEditor;
struct MainContext;
struct PageTab;

class ConfigPage : public QWidget {
 public:
  static constexpr int kTabCount = 13;

  ConfigPage(MainContext& context, QWidget* parent);

  void apply_captions(const LanguageTable& texts);
  QTabWidget* tabs() const { return tabs_; }
  // The page of configuration tab `index` (0..12), built when first asked for.
  QWidget* tab_page(int index) const;
  // Builds tab `index` if it is not built yet.
  void ensure_built(int index);
  // Every control that exists shows the project again.
  void refresh();
  // The diagrams, once their tabs are built (nullptr before).
  DrivingSoundDiagram* driving_sound_diagram() const { return drivingSound_; }
  ThresholdDiagram* threshold_diagram() const { return thresholds_; }
  ThrottleCurveEditor* throttle_curves() const { return throttle_; }
  // The output and function sequence the sequence editors show.
  ShownSequences shown_sequences() const;
  SequenceEditors* sequence_editors() const { return sequences_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* build_sub_page(const PageTab& tab, int subTab, QWidget* parent);
  void refresh_channel_tabs();
  void refresh_diagrams();
  QWidget* with_driving_sound_diagram(QWidget* frames, QWidget* parent);
  void edit_setting(int cv, int value, bool dragging = false);

  MainContext& context_;
  QTabWidget* tabs_;
  ConfigBinder* binder_;
  SequenceEditors* sequences_;
  std::array<bool, kTabCount> built_{};
  std::vector<QTabWidget*> strips_;
  QTabBar* channelTabs_ = nullptr;
  DrivingSoundDiagram* drivingSound_ = nullptr;
  ThresholdDiagram* thresholds_ = nullptr;
  ThrottleCurveEditor* throttle_ = nullptr;
  int livePosition_ = -1;
};

}  // namespace sonarik
