#include "platform/mixer_audio_output.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace sonarik {
namespace {

// After the event loop was held up, the mixer catches up at most this far; beyond it the time is
// skipped, so a long hold does not turn into a burst of work.
constexpr long long kLongestCatchUpFrames = Mixer::kOutputRate / 2;

}  // namespace

MixerAudioOutput::MixerAudioOutput(Mixer& mixer) : mixer_(mixer) {}

MixerAudioOutput::~MixerAudioOutput() {
  stop();
}

void MixerAudioOutput::begin() {
  stop();
  stream_.open();
  timer_ = new QTimer;
  timer_->setObjectName("audio_render");
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { render_due(); });
  clock_.start();
  renderedFrames_ = 0;
  timer_->start(kRenderMilliseconds);
}

std::optional<SimulationFailure> MixerAudioOutput::start(std::chrono::milliseconds limit) {
  begin();
  QEventLoop loop;
  QTimer poll;
  QElapsedTimer waited;
  waited.start();
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (stream_.state() != AudioStream::State::Opening || waited.elapsed() >= limit.count())
      loop.quit();
  });
  poll.start(5);
  if (stream_.state() == AudioStream::State::Opening) loop.exec();
  switch (stream_.state()) {
    case AudioStream::State::Playing:
      return std::nullopt;
    case AudioStream::State::Opening: {
      stop();
      return SimulationFailure{kOpenAudioStep, 0, "The audio device did not answer.", ""};
    }
    default: {
      const SimulationFailure failure{kOpenAudioStep, 0, stream_.failure(), "",
                                      stream_.no_device()};
      stop();
      return failure;
    }
  }
}

void MixerAudioOutput::stop() {
  delete timer_;
  timer_ = nullptr;
  stream_.close();
}

void MixerAudioOutput::render_due() {
  const long long due = clock_.elapsed() * Mixer::kOutputRate / 1000;
  long long frames = due - renderedFrames_;
  if (frames <= 0) return;
  renderedFrames_ = due;
  frames = std::min(frames, kLongestCatchUpFrames);
  block_.resize(static_cast<size_t>(frames));
  mixer_.render(block_.data(), block_.size());
  stream_.write(block_.data(), block_.size());
}

}  // namespace sonarik
