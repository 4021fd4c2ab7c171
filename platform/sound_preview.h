// Plays one WAV file at a time for the user to listen to: the sound list's play buttons and the
// sound chooser's preview. Playback runs in the background; a new one ends the running one.
#pragma once

#include <memory>
#include <string>

class QAudioOutput;
class QMediaPlayer;

namespace sonarik {

class SoundPreview {
 public:
  SoundPreview();
  ~SoundPreview();
  SoundPreview(const SoundPreview&) = delete;
  SoundPreview& operator=(const SoundPreview&) = delete;

  // A file that cannot be played stays silent: a preview is no place for an error box.
  void play(const std::string& path);
  void stop();
  // The file of the last play request, empty after stop.
  const std::string& current() const { return current_; }

 private:
  // Created on the first play, so a program that never previews never opens the audio device.
  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
  std::string current_;
};

}  // namespace sonarik
