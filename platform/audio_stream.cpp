#include "platform/audio_stream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "sim/mixer.h"

namespace sonarik {

struct AudioStream::Shared {
  mutable std::mutex mutex;
  std::deque<int16_t> queue;
  State state = State::Closed;
  std::string failure;
  bool noDevice = false;
  std::string deviceName;
  int bufferMilliseconds = 0;
  size_t dropped = 0;
  bool closing = false;  // the stream was let go; its worker ends itself when it can
};

namespace {

constexpr int kBytesPerFrame = 2;
constexpr int kPumpMilliseconds = 5;

constexpr size_t frames_for(int milliseconds) {
  return static_cast<size_t>(Mixer::kOutputRate) * static_cast<size_t>(milliseconds) / 1000;
}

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

// One thread for every stream of the run: the sound server's client library keeps per-process
// state, so it is set up once on the thread that uses it from then on.
QThread* gAudioThread = nullptr;

void end_audio_thread() {
  if (!gAudioThread) return;
  gAudioThread->quit();
  // A device that never answers must not keep the program from ending.
  if (gAudioThread->wait(2000)) delete gAudioThread;
  gAudioThread = nullptr;
}

QThread* audio_thread() {
  if (!gAudioThread) {
    gAudioThread = new QThread;
    gAudioThread->setObjectName("audio");
    gAudioThread->start();
    qAddPostRoutine(end_audio_thread);
  }
  return gAudioThread;
}

// Lives on the audio thread: opens the sink and moves queued samples into it. It ends itself, on
// its own thread and never while it opens the device: the sound server's client may run events
// in the middle of the set-up, and a deletion there would pull the sink from under its own call.
class AudioWorker : public QObject {
 public:
  explicit AudioWorker(std::shared_ptr<AudioStream::Shared> shared) : shared_(std::move(shared)) {}
  ~AudioWorker() override {
    if (sink_) sink_->stop();
  }

  void open() {
    opening_ = true;
    if (!closing()) set_up();
    opening_ = false;
    end_if_closing();
  }

  void end_if_closing() {
    if (opening_ || ending_ || !closing()) return;
    ending_ = true;
    deleteLater();
  }

 private:
  bool closing() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->closing;
  }

  void set_up() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return fail("There is no audio output device.", true);
    QAudioFormat format;
    format.setSampleRate(Mixer::kOutputRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
      return fail("The audio device cannot play 44100 Hz 16-bit sound.", false);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->setBufferSize(static_cast<qsizetype>(
        frames_for(AudioStream::kMinimumBufferMilliseconds) * kBytesPerFrame));
    io_ = sink_->start();
    if (!io_ || sink_->error() != QAudio::NoError) {
      const std::string text = error_text(sink_->error());
      sink_.reset();
      io_ = nullptr;
      return fail(text.empty() ? "The audio device could not be opened." : text, false);
    }
    // The device may have taken a larger buffer than asked for; that is the one it works with.
    const auto bufferBytes = std::max<qsizetype>(sink_->bufferSize(), 0);
    // A buffer of silence first, so the server's pre-buffer is met at once and the stream runs.
    const std::vector<char> silence(
        static_cast<size_t>(std::min<qsizetype>(sink_->bytesFree(), bufferBytes)), 0);
    if (!silence.empty()) io_->write(silence.data(), static_cast<qint64>(silence.size()));
    {
      std::lock_guard lock(shared_->mutex);
      shared_->deviceName = device.description().toStdString();
      shared_->bufferMilliseconds =
          static_cast<int>(bufferBytes / kBytesPerFrame * 1000 / Mixer::kOutputRate);
      shared_->state = AudioStream::State::Playing;
    }
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { pump(); });
    timer->start(kPumpMilliseconds);
  }

  void fail(const std::string& text, bool noDevice) {
    std::lock_guard lock(shared_->mutex);
    shared_->state = AudioStream::State::Failed;
    shared_->failure = text;
    shared_->noDevice = noDevice;
    shared_->queue.clear();
  }

  void pump() {
    if (!sink_ || !io_) return;
    if (sink_->error() == QAudio::FatalError || sink_->error() == QAudio::IOError) {
      const std::string text = error_text(sink_->error());
      sink_->stop();
      io_ = nullptr;
      return fail(text, false);
    }
    const auto frames = static_cast<size_t>(std::max<qsizetype>(sink_->bytesFree(), 0)) /
                        static_cast<size_t>(kBytesPerFrame);
    if (frames == 0) return;
    {
      std::lock_guard lock(shared_->mutex);
      const size_t taken = std::min(frames, shared_->queue.size());
      block_.assign(shared_->queue.begin(), shared_->queue.begin() + static_cast<long>(taken));
      shared_->queue.erase(shared_->queue.begin(),
                           shared_->queue.begin() + static_cast<long>(taken));
    }
    if (!block_.empty())
      io_->write(reinterpret_cast<const char*>(block_.data()),
                 static_cast<qint64>(block_.size() * kBytesPerFrame));
  }

  std::shared_ptr<AudioStream::Shared> shared_;
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* io_ = nullptr;
  std::vector<int16_t> block_;
  bool opening_ = false;
  bool ending_ = false;
};

}  // namespace

AudioStream::AudioStream() : shared_(std::make_shared<Shared>()) {}

AudioStream::~AudioStream() {
  close();
}

void AudioStream::open() {
  close();
  shared_ = std::make_shared<Shared>();
  shared_->state = State::Opening;
  auto* worker = new AudioWorker(shared_);
  worker->setObjectName("audio_worker");
  worker->moveToThread(audio_thread());
  worker_ = worker;
  QMetaObject::invokeMethod(
      worker, [worker] { worker->open(); }, Qt::QueuedConnection);
}

void AudioStream::close() {
  if (worker_) {
    // Deleted on its own thread, after whatever it is doing there; this thread does not wait.
    worker_->deleteLater();
    worker_ = nullptr;
  }
  std::lock_guard lock(shared_->mutex);
  shared_->queue.clear();
  if (shared_->state != State::Failed) shared_->state = State::Closed;
}

void AudioStream::write(const int16_t* samples, size_t frames) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->state != State::Playing && shared_->state != State::Opening) return;
  auto& queue = shared_->queue;
  queue.insert(queue.end(), samples, samples + frames);
  const size_t limit = frames_for(kQueueMilliseconds);
  if (queue.size() > limit) {
    const size_t excess = queue.size() - limit;
    queue.erase(queue.begin(), queue.begin() + static_cast<long>(excess));
    shared_->dropped += excess;
  }
}

AudioStream::State AudioStream::state() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->state;
}

std::string AudioStream::failure() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->failure;
}

bool AudioStream::no_device() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->noDevice;
}

std::string AudioStream::device_name() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->deviceName;
}

int AudioStream::buffer_milliseconds() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->bufferMilliseconds;
}

size_t AudioStream::dropped_frames() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->dropped;
}

}  // namespace sonarik
