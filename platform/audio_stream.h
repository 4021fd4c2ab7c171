// A stream of 16-bit mono samples at 44100 Hz to the system's default audio output.
//
// Finding and opening an audio device can wait a long time inside the sound server's client
// library (a sound server that does not answer, a back end that sets itself up), so everything
// that talks to the device runs on one audio thread of its own. The caller's thread only copies
// samples into a bounded queue and never waits for the device: a stalled device loses sound, it
// never holds the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class QObject;

namespace sonarik {

class AudioStream {
 public:
  enum class State { Opening, Playing, Failed, Closed };

  // The device's buffer is never made smaller than this: below the sound server's pre-buffer the
  // stream waits for data that never comes and stays silent.
  static constexpr int kMinimumBufferMilliseconds = 150;
  // Samples that wait for the device beyond this are dropped, oldest first.
  static constexpr int kQueueMilliseconds = 400;

  AudioStream();
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Starts opening the default output and returns at once; state() tells how it went.
  void open();
  // Stops the device; samples still queued are dropped.
  void close();
  // Queues samples for the device; returns at once whatever the device is doing.
  void write(const int16_t* samples, size_t frames);

  State state() const;
  // Why the stream failed, for the user; empty unless state() is Failed.
  std::string failure() const;
  // True when the failure is that no output device exists at all.
  bool no_device() const;
  std::string device_name() const;
  // The device buffer chosen once playing, in milliseconds.
  int buffer_milliseconds() const;
  // Samples dropped because the device did not take them in time.
  size_t dropped_frames() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  QObject* worker_ = nullptr;  // lives on the audio thread
};

}  // namespace sonarik
