#include "ui/simulation_source_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/accessible_names.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

constexpr int kSourceText = 1950;
constexpr std::array<int, 3> kSourceRowTexts = {1951, 1952, 1953};
constexpr int kNoMuteText = 1954;
constexpr int kFollowingText = 1955;
constexpr int kPortUnavailableText = 1956;
constexpr int kModuleLostText = 1957;
constexpr int kPlayingText = 1958;
constexpr int kEmptyRecordingText = 1959;
constexpr int kRecordingEndedText = 1960;
constexpr int kChannelValuesText = 1961;
constexpr int kUnreadableRecordingText = 1962;
constexpr int kRecordingFilterText = 690;
constexpr int kValueColumns = 2;

// "Prop #3: 1.500 ms A": what the module reads on a channel and the position it takes from it.
// Channel 1 is the throttle: it has no position.
QString channel_text(int channel, const ChannelDisplay& display) {
  QString text = QString("Prop #%1: %2").arg(channel).arg(qt(display.bar.text));
  if (channel > 1 && display.state && display.stateVisible) text += " " + qt(*display.state);
  return text;
}

}  // namespace

SimulationSourceFrame::SimulationSourceFrame(SoundSimulation& simulation, Session& session,
                                             const Project& project, QWidget* parent)
    : QGroupBox(qt(session.text(kSourceText)), parent),
      simulation_(simulation),
      session_(session),
      project_(project),
      cable_(session),
      live_(cable_.link, simulation, project) {
  setObjectName("fra_source");
  auto* layout = new QVBoxLayout(this);
  choice_ = new QComboBox(this);
  choice_->setObjectName("cmb_source");
  for (const int text : kSourceRowTexts) choice_->addItem(qt(session.text(text)));
  // A list says its current row as its name; a reader should hear what it chooses.
  name_control(*choice_, spoken_caption(title()));
  layout->addWidget(choice_);
  auto* mute = new QLabel(qt(session.text(kNoMuteText)), this);
  mute->setObjectName("lab_mute_note");
  mute->setWordWrap(true);
  layout->addWidget(mute);
  layout->addWidget(new QLabel(qt(session.text(kChannelValuesText)), this));
  auto* values = new QGridLayout;
  // Room for the widest value from the start, so the window keeps its size when values come.
  const int valueWidth = fontMetrics().horizontalAdvance("Prop #16: 0,000 ms D  ");
  for (int k = 0; k < kDiagnosisChannelCount; ++k) {
    auto* label = new QLabel(QString("Prop #%1:").arg(k + 1), this);
    label->setObjectName(QString("lab_live(%1)").arg(k));
    label->setMinimumWidth(valueWidth);
    label->setEnabled(false);
    values->addWidget(label, k / kValueColumns, k % kValueColumns);
    channels_[static_cast<size_t>(k)] = label;
  }
  layout->addLayout(values);
  status_ = new QLabel(this);
  status_->setObjectName("lab_source_status");
  status_->setWordWrap(true);
  layout->addWidget(status_);

  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &SimulationSourceFrame::tick);
  connect(choice_, &QComboBox::activated, this,
          [this](int row) { choose(static_cast<SimulationSource>(row)); });
}

SimulationSourceFrame::~SimulationSourceFrame() = default;

void SimulationSourceFrame::choose(SimulationSource source) {
  if (source == source_) return;
  stop();
  if (source == SimulationSource::Cable) start_cable();
  if (source == SimulationSource::Recording) start_recording();
}

void SimulationSourceFrame::start_cable() {
  // The port the user chose now, not the one of the last start.
  cable_.link.device = session_.settings.serialDevice;
  if (!live_.start()) {
    back_to_slider(session_.text(kPortUnavailableText) + cable_.link.port_label());
    return;
  }
  status_->setText(qt(session_.text(kFollowingText) + cable_.link.port_label()));
  set_source(SimulationSource::Cable);
  clock_.start();
  timer_->start(kPollIntervalMs);
}

void SimulationSourceFrame::start_recording() {
  const auto path =
      session_.host.choose_open_file({"", "dat", session_.text(kRecordingFilterText), ""});
  if (!path) {
    back_to_slider("");
    return;
  }
  std::optional<DiagnosisPlayback> recording = load_recording(*path, session_.settings.sdDrive);
  const auto holds_frame = [](const DiagnosisPlayback& p) {
    for (int n = 1; n <= p.record_count(); ++n)
      if (recorded_frame(*p.record(n))) return true;
    return false;
  };
  if (!recording) {
    back_to_slider(session_.text(kUnreadableRecordingText));
    return;
  }
  if (!holds_frame(*recording)) {
    back_to_slider(session_.text(kEmptyRecordingText));
    return;
  }
  playback_ = std::move(*recording);
  follower_.emplace(project_, simulation_.inputs());
  nextRecord_ = 1;
  set_source(SimulationSource::Recording);
  // Each record at its own time: 20 or 100 records a second.
  timer_->start(1000 / playback_.records_per_second());
  tick();
}

void SimulationSourceFrame::tick() {
  if (source_ == SimulationSource::Cable) {
    const LiveFeed::Step step = live_.tick(static_cast<double>(clock_.elapsed()) / 1000);
    if (step.frame) show_frame(*step.frame);
    if (step.lost) back_to_slider(session_.text(kModuleLostText));
    return;
  }
  if (source_ != SimulationSource::Recording) return;
  const int n = nextRecord_++;
  if (n > playback_.record_count()) {
    back_to_slider(session_.text(kRecordingEndedText));
    return;
  }
  // A record that holds no frame (a gap in the recording) leaves the inputs as they were.
  if (const std::optional<DiagnosisFrame> frame = recorded_frame(*playback_.record(n))) {
    feed_frame(*follower_, simulation_, *frame,
               static_cast<double>(n - 1) / playback_.records_per_second());
    show_frame(*frame);
  }
  status_->setText(
      qt(session_.text(kPlayingText) + playback_.time_text(n, session_.host.decimal_mark())));
}

void SimulationSourceFrame::show_frame(const DiagnosisFrame& frame) {
  DiagnosisDecoder decoder;
  const DiagnosisDisplay display = decoder.decode(frame, session_.host.decimal_mark(), false);
  for (int k = 0; k < kDiagnosisChannelCount; ++k) {
    const auto i = static_cast<size_t>(k);
    channels_[i]->setEnabled(display.channels[i].enabled);
    channels_[i]->setText(channel_text(k + 1, display.channels[i]));
  }
  emit frameFollowed();
}

void SimulationSourceFrame::stop() {
  timer_->stop();
  live_.stop();
  follower_.reset();
  if (source_ != SimulationSource::Slider) {
    // A sound the frames held would otherwise go on with nobody to let it go.
    for (int b = 0; b < kAdditionalButtons; ++b)
      if (simulation_.state().held[static_cast<size_t>(b)]) simulation_.release(b);
  }
  set_source(SimulationSource::Slider);
}

void SimulationSourceFrame::back_to_slider(const std::string& why) {
  stop();
  status_->setText(qt(why));
}

void SimulationSourceFrame::set_source(SimulationSource source) {
  const bool changed = source != source_;
  source_ = source;
  const QSignalBlocker quiet(choice_);
  choice_->setCurrentIndex(static_cast<int>(source));
  if (changed) emit followingChanged(source != SimulationSource::Slider);
}

}  // namespace sonarik
