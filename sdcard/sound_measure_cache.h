// Measurements kept per file, so a sound is read once however often the list, the check and the
// command line ask: an entry holds while the file has the same size and modification time.
// Safe to use from several threads; the window measures in the background.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "sdcard/sound_measure.h"

namespace sonarik {

class SoundMeasureCache {
 public:
  // The measurement of a file, measured now when the cache has none that holds. Null when the
  // module cannot play the file.
  std::shared_ptr<const SoundMeasurement> measure(const std::string& path);
  // The measurement only when one holds; never reads the sound.
  std::shared_ptr<const SoundMeasurement> cached(const std::string& path) const;
  // Whether the cache has an answer for the file as it is now (a measurement or "cannot").
  bool knows(const std::string& path) const;

 private:
  struct Stamp {
    long long size = -1;
    long long time = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp stamp;
    std::shared_ptr<const SoundMeasurement> measurement;
  };
  static Stamp stamp_of(const std::string& path);
  const Entry* fresh(const std::string& path, const Stamp& stamp) const;

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

// The program's one cache, shared by the window, the check and the command line.
SoundMeasureCache& sound_measure_cache();

}  // namespace sonarik
