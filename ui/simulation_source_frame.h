// Where the sound simulation takes its throttles and switches from: the window's sliders, the
// module over the data cable (the diagnosis window's poll), or a diagnosis recording played at
// its own pace. Frames reach the simulation through the one mapping of sim/recorded_inputs; the
// frame shows the channel values it follows.
#pragma once

#include <QElapsedTimer>
#include <QGroupBox>
#include <array>
#include <functional>
#include <optional>

#include "link/diagnosis_frame.h"
#include "link/diagnosis_recording.h"
#include "sim/live_feed.h"
#include "ui/window_cable.h"

class QComboBox;
class QLabel;
class QTimer;

namespace sonarik {

enum class SimulationSource { Slider = 0, Cable = 1, Recording = 2 };

class SimulationSourceFrame : public QGroupBox {
  Q_OBJECT

 public:
  SimulationSourceFrame(SoundSimulation& simulation, Session& session, const Project& project,
                        QWidget* parent);
  ~SimulationSourceFrame() override;

  SimulationSource source() const { return source_; }
  // Chooses a source as the list does; a source that cannot start leaves the slider chosen and
  // says why.
  void choose(SimulationSource source);
  // Back to the sliders; buttons the frames held are let go.
  void stop();
  // Whether a poll of the cable source waits for its frame.
  bool polling() const { return live_.busy(); }
  // Whether the port of the cable source is open; it stays open until a poll under way ends.
  bool live_port_open() const { return cable_.port.is_open(); }
  // The cable's poll cycle (the diagnosis window's interval).
  static constexpr int kPollIntervalMs = 25;

 signals:
  // The sliders and on/off buttons are the user's again (false) or follow the frames (true).
  void followingChanged(bool following);
  // A frame has reached the simulation (and the channel values show it).
  void frameFollowed();

 private:
  void start_cable();
  void start_recording();
  void tick();
  void show_frame(const DiagnosisFrame& frame);
  void back_to_slider(const std::string& why);
  void set_source(SimulationSource source);

  SoundSimulation& simulation_;
  Session& session_;
  const Project& project_;
  WindowCable cable_;
  LiveFeed live_;
  DiagnosisPlayback playback_;
  std::optional<FrameFollower> follower_;  // of the recording played
  int nextRecord_ = 1;
  SimulationSource source_ = SimulationSource::Slider;
  QElapsedTimer clock_;

  QComboBox* choice_ = nullptr;
  QLabel* status_ = nullptr;
  std::array<QLabel*, kDiagnosisChannelCount> channels_{};
  QTimer* timer_ = nullptr;
};

}  // namespace sonarik
