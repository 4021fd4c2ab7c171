// Plays one sound file at a time for the user to listen to: the sound list's play buttons and the
// sound chooser's preview. Decoding runs on a thread of its own and the sound goes out through the
// audio stream, so starting, stopping and a stalled or missing device never hold the window.
// A new preview ends the running one.
#pragma once

#include <memory>
#include <string>

class QTimer;

namespace sonarik {

class Mixer;
class MixerAudioOutput;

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
  // True while a requested sound is being decoded or heard.
  bool busy() const;

  struct Pending;

 private:
  void poll();

  std::shared_ptr<Pending> pending_;
  // Watches the decoding and the end of the sound, which closes the device again.
  std::unique_ptr<QTimer> watch_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<MixerAudioOutput> output_;
  int voice_ = -1;
  std::string current_;
};

}  // namespace sonarik
