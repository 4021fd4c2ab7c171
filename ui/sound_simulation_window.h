// `frm_soundsimulation`: the project's driving and additional sounds played on the PC as the module
// would play them, with a slider for each throttle, the on/off buttons, 30 additional sound
// buttons and their keys; or the throttles and switches follow the module over the data cable or a
// diagnosis recording (SimulationSourceFrame). The window only forwards what the user does to the
// SoundSimulation and shows its state; the sound comes from the mixer through the audio output.
#pragma once

#include <QDialog>
#include <array>

#include "sim/sound_simulation.h"

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace sonarik {

struct MainContext;
class ElidedLabel;
class NeutralMark;
class SimulationSourceFrame;

class SoundSimulationWindow : public QDialog {
 public:
  SoundSimulationWindow(SoundSimulation& simulation, Session& session, const Project& project,
                        QWidget* parent = nullptr);
  ~SoundSimulationWindow() override;

  // Shows the state of the simulation in the controls.
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing by the exit button, the window's close box or Escape stops every sound.
  void done(int result) override;

 private:
  QWidget* build_driving_frame(int channel);
  QWidget* build_additional_frame();
  bool handle_key(QEvent* event);
  void set_following(bool following);

  SoundSimulation& simulation_;
  const LanguageTable& texts_;
  std::array<QSlider*, 2> sliders_{};
  std::array<NeutralMark*, 2> marks_{};
  std::array<QLabel*, 2> speedLabels_{};
  std::array<ElidedLabel*, 2> soundLabels_{};
  std::array<QPushButton*, 2> onOffButtons_{};
  std::array<QPushButton*, kAdditionalButtons> additionalButtons_{};
  ElidedLabel* additionalLabel_ = nullptr;
  SimulationSourceFrame* source_ = nullptr;
  QTimer* timer_ = nullptr;
};

// Opens the audio output, loads the project's sounds and shows the window modally; a failure is
// shown in a box and the window does not open.
void open_sound_simulation(MainContext& context, QWidget* parent);

}  // namespace sonarik
