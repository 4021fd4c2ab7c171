#include "ui/sound_simulation_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/mixer_audio_output.h"
#include "ui/elided_label.h"
#include "ui/main_context.h"
#include "ui/qt_text.h"
#include "ui/simulation_source_frame.h"

namespace sonarik {

// The green mark under a slider at the throttle's neutral point.
class NeutralMark : public QWidget {
 public:
  NeutralMark(QSlider* slider, QWidget* parent) : QWidget(parent), slider_(slider) {
    setFixedHeight(8);
  }
  void set_value(int value) {
    value_ = value;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOptionSlider option;
    option.initFrom(slider_);
    option.orientation = slider_->orientation();
    option.minimum = slider_->minimum();
    option.maximum = slider_->maximum();
    const int handle = slider_->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider_);
    const int x =
        QStyle::sliderPositionFromValue(slider_->minimum(), slider_->maximum(),
                                        std::clamp(value_, 0, 255), slider_->width() - handle) +
        handle / 2;
    QPainter painter(this);
    painter.fillRect(QRect(x - 1, 0, 3, height()), QColor(0, 160, 0));
  }

 private:
  QSlider* slider_;  // the mark shares its column: same left edge and width
  int value_ = 0;
};

namespace {

constexpr int kTickMilliseconds = 10;

QString number_name(const char* name, int index) {
  return QString("%1(%2)").arg(name).arg(index);
}

// The key of the additional sound buttons, as the simulation names it.
std::string key_name(int key) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F10) return "F" + std::to_string(key - Qt::Key_F1 + 1);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::string(1, char('0' + key - Qt::Key_0));
  return {};
}

}  // namespace

SoundSimulationWindow::SoundSimulationWindow(SoundSimulation& simulation, Session& session,
                                             const Project& project, QWidget* parent)
    : QDialog(parent), simulation_(simulation), texts_(session.texts) {
  setObjectName("frm_soundsimulation");
  setWindowTitle(qt(texts_.text(365)));
  auto* layout = new QVBoxLayout(this);
  // The source and the channel values it follows stand beside the throttles they move.
  auto* top = new QHBoxLayout;
  auto* driving = new QVBoxLayout;
  driving->addWidget(build_driving_frame(1));
  driving->addWidget(build_driving_frame(2));
  top->addLayout(driving, 1);
  source_ = new SimulationSourceFrame(simulation, session, project, this);
  connect(source_, &SimulationSourceFrame::followingChanged, this,
          &SoundSimulationWindow::set_following);
  connect(source_, &SimulationSourceFrame::frameFollowed, this, &SoundSimulationWindow::refresh);
  top->addWidget(source_);
  layout->addLayout(top);
  layout->addWidget(build_additional_frame());
  auto* exit = new QPushButton(qt(texts_.text(45)), this);
  exit->setObjectName("cmd_exit");
  connect(exit, &QPushButton::clicked, this, &QDialog::close);
  auto* exitRow = new QHBoxLayout;
  exitRow->addStretch();
  exitRow->addWidget(exit);
  layout->addLayout(exitRow);

  marks_[0]->set_value(simulation_.inputs().neutral);
  marks_[1]->set_value(simulation_.inputs().neutral2);
  // The window sees the keys before its controls do.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  connect(timer_, &QTimer::timeout, this, [this] {
    simulation_.tick();
    refresh();
  });
  timer_->start(kTickMilliseconds);
  refresh();
}

SoundSimulationWindow::~SoundSimulationWindow() = default;

QWidget* SoundSimulationWindow::build_driving_frame(int channel) {
  const int i = channel - 1;
  const QString suffix = channel == 1 ? QString() : QString("_2");
  auto* frame = new QGroupBox(qt(texts_.text(19)) + (channel == 1 ? "" : " 2"), this);
  frame->setObjectName("fra_fahrsound" + suffix);
  auto* grid = new QGridLayout(frame);

  auto* slider = new QSlider(Qt::Horizontal, frame);
  slider->setObjectName("sli_speed" + suffix);
  slider->setRange(0, 255);
  slider->setMinimumWidth(420);
  sliders_[i] = slider;
  grid->addWidget(slider, 0, 0, 1, 3);
  auto* mark = new NeutralMark(slider, frame);
  mark->setObjectName("line_null" + suffix);
  marks_[i] = mark;
  grid->addWidget(mark, 1, 0, 1, 3);
  auto* reverse = new QLabel(qt(texts_.text(148)), frame);
  auto* forward = new QLabel(qt(texts_.text(147)), frame);
  forward->setAlignment(Qt::AlignRight);
  grid->addWidget(reverse, 2, 0);
  grid->addWidget(forward, 2, 2);

  grid->addWidget(new QLabel(qt(texts_.text(228)), frame), 3, 0);
  speedLabels_[i] = new QLabel(frame);
  speedLabels_[i]->setObjectName("lab_speed" + suffix);
  grid->addWidget(speedLabels_[i], 3, 1, 1, 2);
  grid->addWidget(new QLabel(qt(texts_.text(361)), frame), 4, 0);
  soundLabels_[i] = new ElidedLabel(frame);
  soundLabels_[i]->setObjectName("lab_sound_fs" + suffix);
  grid->addWidget(soundLabels_[i], 4, 1, 1, 2);

  auto* button = new QPushButton(frame);
  button->setObjectName("cmd_fahrsound" + suffix);
  onOffButtons_[i] = button;
  grid->addWidget(button, 5, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  connect(slider, &QSlider::valueChanged, this, [this, channel](int value) {
    if (channel == 1) {
      simulation_.move_slider1(value);
    } else {
      simulation_.move_slider2(value);
    }
    refresh();
  });
  connect(button, &QPushButton::clicked, this, [this, channel] {
    if (channel == 1) {
      simulation_.toggle_sound1();
    } else {
      simulation_.toggle_sound2();
    }
    refresh();
  });
  return frame;
}

QWidget* SoundSimulationWindow::build_additional_frame() {
  auto* frame = new QGroupBox(qt(texts_.text(20)), this);
  frame->setObjectName("fra_zusatzsound");
  auto* layout = new QVBoxLayout(frame);
  auto* grid = new QGridLayout;
  for (int n = 0; n < kAdditionalButtons; ++n) {
    auto* button = new QPushButton(QString::number(n + 1), frame);
    button->setObjectName(number_name("cmd_zusatzsound", n));
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(40);
    additionalButtons_[n] = button;
    grid->addWidget(button, n / 10, n % 10);
    connect(button, &QPushButton::pressed, this, [this, n] {
      simulation_.press(n);
      refresh();
    });
    connect(button, &QPushButton::released, this, [this, n] {
      simulation_.release(n);
      refresh();
    });
  }
  layout->addLayout(grid);
  additionalLabel_ = new ElidedLabel(frame);
  additionalLabel_->setObjectName("lab_sound");
  layout->addWidget(additionalLabel_);
  return frame;
}

void SoundSimulationWindow::refresh() {
  const SimulationState& s = simulation_.state();
  const std::array<int, 2> sliders = {s.slider1, s.slider2};
  const std::array<int, 2> speeds = {s.speedLabel1, s.speedLabel2};
  const std::array<const std::string*, 2> sounds = {&s.soundLabel1, &s.soundLabel2};
  const std::array<bool, 2> on = {s.sound1On, s.sound2On};
  const std::array<std::array<int, 2>, 2> captions = {{{362, 363}, {572, 573}}};
  for (int i = 0; i < 2; ++i) {
    if (sliders_[i]->value() != sliders[i] && !sliders_[i]->isSliderDown()) {
      const QSignalBlocker quiet(sliders_[i]);
      sliders_[i]->setValue(sliders[i]);
    }
    speedLabels_[i]->setText(QString::number(speeds[i]));
    soundLabels_[i]->set_full_text(qt(*sounds[i]));
    onOffButtons_[i]->setText(qt(texts_.text(captions[i][on[i] ? 1 : 0])));
  }
  additionalLabel_->set_full_text(qt(s.additionalLabel));
}

// While frames drive the simulation the throttles and the on/off buttons show what they do; a hand
// on them would fight the module.
void SoundSimulationWindow::set_following(bool following) {
  for (int i = 0; i < 2; ++i) {
    sliders_[i]->setEnabled(!following);
    onOffButtons_[i]->setEnabled(!following);
  }
  refresh();
}

bool SoundSimulationWindow::handle_key(QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  const auto button = key_button(key_name(key->key()));
  if (!button || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  // A held key repeats; the button stays pressed until the key is let go.
  if (!key->isAutoRepeat()) {
    if (event->type() == QEvent::KeyPress) {
      simulation_.press(*button);
    } else {
      simulation_.release(*button);
    }
    refresh();
  }
  return true;
}

bool SoundSimulationWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
    if (handle_key(event)) return true;
  return QDialog::eventFilter(watched, event);
}

void SoundSimulationWindow::done(int result) {
  source_->stop();
  timer_->stop();
  simulation_.stop_all();
  QDialog::done(result);
}

void open_sound_simulation(MainContext& context, QWidget* parent) {
  Session& session = context.session;
  const auto fail = [&](const SimulationFailure& failure) {
    session.host.set_busy(false);
    session.host.message(MessageIcon::None, session.text(365),
                         simulation_failure_text(failure, session));
  };
  session.host.set_busy(true);
  session.ops.progressState = kOpenAudioStep;
  Mixer mixer;
  MixerAudioOutput output(mixer);
  if (auto failure = output.start()) return fail(*failure);
  SimulationSetup setup;
  if (auto failure = prepare_simulation(context.project, session, setup)) return fail(*failure);
  SoundSimulation simulation(context.project, session, mixer, setup);
  session.host.set_busy(false);
  SoundSimulationWindow window(simulation, session, context.project, parent);
  window.exec();
}

}  // namespace sonarik
