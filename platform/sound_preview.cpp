#include "platform/sound_preview.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace sonarik {

SoundPreview::SoundPreview() = default;

SoundPreview::~SoundPreview() {
  if (player_) player_->stop();
}

void SoundPreview::play(const std::string& path) {
  if (!player_) {
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
  }
  player_->stop();
  current_ = path;
  player_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  player_->play();
}

void SoundPreview::stop() {
  if (player_) player_->stop();
  current_.clear();
}

}  // namespace sonarik
