#include "platform/mixer_audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace sonarik {
namespace {

// The sink reads from here; every read is rendered fresh by the mixer.
class MixerSource : public QIODevice {
 public:
  explicit MixerSource(Mixer& mixer) : mixer_(mixer) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const auto frames = static_cast<size_t>(maxSize / 2);
    mixer_.render(reinterpret_cast<int16_t*>(data), frames);
    return static_cast<qint64>(frames * 2);
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  Mixer& mixer_;
};

std::string error_text(QAudio::Error error) {
  switch (error) {
    case QAudio::OpenError:
      return "The audio device could not be opened.";
    case QAudio::IOError:
      return "The audio device failed while playing.";
    case QAudio::UnderrunError:
      return "The audio device was not fed in time.";
    case QAudio::FatalError:
      return "The audio device is not usable.";
    case QAudio::NoError:
      break;
  }
  return {};
}

}  // namespace

MixerAudioOutput::MixerAudioOutput(Mixer& mixer) : mixer_(mixer) {}

MixerAudioOutput::~MixerAudioOutput() {
  stop();
}

std::optional<SimulationFailure> MixerAudioOutput::start() {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull())
    return SimulationFailure{kOpenAudioStep, 0, "There is no audio output device.", "", true};
  QAudioFormat format;
  format.setSampleRate(Mixer::kOutputRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format))
    return SimulationFailure{kOpenAudioStep, 0,
                             "The audio device cannot play 44100 Hz 16-bit sound.", ""};
  deviceName_ = device.description().toStdString();
  sink_ = std::make_unique<QAudioSink>(device, format);
  sink_->setBufferSize(Mixer::kOutputRate * 2 * kBufferMilliseconds / 1000);
  source_ = std::make_unique<MixerSource>(mixer_);
  sink_->start(source_.get());
  if (sink_->error() != QAudio::NoError) {
    const QAudio::Error error = sink_->error();
    stop();
    return SimulationFailure{kOpenAudioStep, static_cast<int>(error), error_text(error), ""};
  }
  return std::nullopt;
}

void MixerAudioOutput::stop() {
  if (sink_) sink_->stop();
  sink_.reset();
  source_.reset();
}

}  // namespace sonarik
