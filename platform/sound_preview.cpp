#include "platform/sound_preview.h"

#include <QTimer>
#include <mutex>
#include <thread>

#include "platform/mixer_audio_output.h"
#include "sim/mixer.h"
#include "sim/sound_data.h"

namespace sonarik {

// What the decoding thread hands back. A preview that was replaced or stopped in the meantime
// drops its Pending, and the thread's result goes nowhere.
struct SoundPreview::Pending {
  std::mutex mutex;
  bool done = false;
  std::shared_ptr<const SoundData> sound;
};

namespace {
constexpr int kPollMilliseconds = 10;
}

SoundPreview::SoundPreview() = default;

SoundPreview::~SoundPreview() {
  stop();
}

void SoundPreview::play(const std::string& path) {
  stop();
  current_ = path;
  auto pending = std::make_shared<Pending>();
  pending_ = pending;
  std::thread([pending, path] {
    SoundDecodeError error;
    auto sound = decode_sound(path, 100, error);
    std::lock_guard lock(pending->mutex);
    pending->sound = std::move(sound);
    pending->done = true;
  }).detach();
  // The device opens while the file decodes.
  mixer_ = std::make_unique<Mixer>();
  output_ = std::make_unique<MixerAudioOutput>(*mixer_);
  output_->begin();
  if (!watch_) {
    watch_ = std::make_unique<QTimer>();
    watch_->setObjectName("preview_watch");
    QObject::connect(watch_.get(), &QTimer::timeout, watch_.get(), [this] { poll(); });
  }
  watch_->start(kPollMilliseconds);
}

void SoundPreview::poll() {
  if (pending_) {
    std::shared_ptr<const SoundData> sound;
    {
      std::lock_guard lock(pending_->mutex);
      if (!pending_->done) return;
      sound = pending_->sound;
    }
    pending_.reset();
    if (!sound || sound->samples.empty()) return stop();
    voice_ = mixer_->add_voice(std::move(sound));
    mixer_->play(voice_, false);
    return;
  }
  // The sound has ended: the device is let go, the file stays the current one.
  if (voice_ >= 0 && !mixer_->is_playing(voice_)) {
    watch_->stop();
    output_.reset();
    mixer_.reset();
    voice_ = -1;
  }
}

bool SoundPreview::busy() const {
  return pending_ || (mixer_ && voice_ >= 0 && mixer_->is_playing(voice_));
}

void SoundPreview::stop() {
  if (watch_) watch_->stop();
  pending_.reset();
  output_.reset();
  mixer_.reset();
  voice_ = -1;
  current_.clear();
}

}  // namespace sonarik
