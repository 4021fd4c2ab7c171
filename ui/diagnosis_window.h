// `frm_diagnose`: what the module measures and decides at this moment, polled over the cable
// every 25 ms, or a recording played back frame by frame; in test mode also the module test.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <optional>
#include <string>

#include "link/cable_link.h"
#include "link/diagnosis_poll.h"
#include "link/diagnosis_recording.h"
#include "ui/window_cable.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace sonarik {

struct MainContext;
class DiagnosisPanels;
class DiagnosisPlot;
class DiagnosisTestColumn;

enum class DiagnosisSource { Cable = 0, SdCard = 1 };

class DiagnosisWindow : public QWidget {
  Q_OBJECT

 public:
  DiagnosisWindow(MainContext& context, QWidget* parent);
  ~DiagnosisWindow() override;

  // Activates the window for a source; test mode (F12) adds the test column and runs the test
  // steps. The window is shown and, for the cable, polling starts.
  void open(DiagnosisSource source, bool testMode);

  // True from activation until the window has closed.
  bool diagnosis_active() const { return active_; }
  bool test_mode() const { return active_ && poll_.test_mode(); }
  // The module's driving-sound table position of the frame shown last, while active.
  std::optional<int> table_position() const;

  // Playback of a recording already read; what the playback button does after its dialog.
  void play(DiagnosisPlayback playback);
  bool playing() const { return playing_; }
  void show_record(int n);

  DiagnosisPoll& poll() { return poll_; }
  CableLink& link() { return cable_.link; }
  DiagnosisPlot& plot() const { return *plot_; }
  // Frames shown since activation, live or played back.
  int frames_shown() const { return framesShown_; }

 signals:
  // The table position to mark in the throttle curve; -1 when the mark goes.
  void tablePositionChanged(int position);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void apply_captions();
  void tick();
  void show_result(const PollResult& result);
  void show_display(const DiagnosisDisplay& display, double seconds);
  void set_online(bool online);
  void toggle_recording();
  void toggle_playback();
  void stop_recording();
  void recording_failed();
  void stop_playback();
  void open_card_recording();
  void set_table_position(std::optional<int> position);

  MainContext& context_;
  WindowCable cable_;
  DiagnosisPoll poll_;
  DiagnosisPlayback playback_;
  DiagnosisSource source_ = DiagnosisSource::Cable;
  bool active_ = false;
  bool playing_ = false;
  std::optional<int> tablePosition_;
  QElapsedTimer liveClock_;
  bool closingAfterTest_ = false;
  int framesShown_ = 0;

  QTimer* timer_ = nullptr;
  DiagnosisPanels* panels_ = nullptr;
  DiagnosisTestColumn* testColumn_ = nullptr;
  DiagnosisPlot* plot_ = nullptr;
  QGroupBox* recordingFrame_ = nullptr;
  QPushButton* record_ = nullptr;
  QPushButton* play_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* time_ = nullptr;
  QFrame* online_ = nullptr;
  QCheckBox* test_ = nullptr;
  QPushButton* exit_ = nullptr;
};

}  // namespace sonarik
