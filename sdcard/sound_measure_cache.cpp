#include "sdcard/sound_measure_cache.h"

#include <filesystem>

namespace sonarik {

SoundMeasureCache::Stamp SoundMeasureCache::stamp_of(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code sizeError, timeError;
  const auto size = fs::file_size(path, sizeError);
  const auto time = fs::last_write_time(path, timeError);
  if (sizeError || timeError) return {};
  return {static_cast<long long>(size), static_cast<long long>(time.time_since_epoch().count())};
}

const SoundMeasureCache::Entry* SoundMeasureCache::fresh(const std::string& path,
                                                         const Stamp& stamp) const {
  const auto found = entries_.find(path);
  return found != entries_.end() && found->second.stamp == stamp ? &found->second : nullptr;
}

std::shared_ptr<const SoundMeasurement> SoundMeasureCache::measure(const std::string& path) {
  const Stamp stamp = stamp_of(path);
  if (stamp.size < 0) return nullptr;
  {
    const std::lock_guard lock(mutex_);
    if (const Entry* entry = fresh(path, stamp)) return entry->measurement;
  }
  // Measured outside the lock: other files' answers need not wait for this one.
  std::shared_ptr<const SoundMeasurement> measurement;
  if (auto measured = measure_sound(path))
    measurement = std::make_shared<const SoundMeasurement>(std::move(*measured));
  // A file changed while it was read is measured again next time.
  if (stamp_of(path) == stamp) {
    const std::lock_guard lock(mutex_);
    entries_[path] = {stamp, measurement};
  }
  return measurement;
}

std::shared_ptr<const SoundMeasurement> SoundMeasureCache::cached(const std::string& path) const {
  const Stamp stamp = stamp_of(path);
  const std::lock_guard lock(mutex_);
  const Entry* entry = fresh(path, stamp);
  return entry ? entry->measurement : nullptr;
}

bool SoundMeasureCache::knows(const std::string& path) const {
  const Stamp stamp = stamp_of(path);
  const std::lock_guard lock(mutex_);
  return stamp.size < 0 || fresh(path, stamp) != nullptr;
}

SoundMeasureCache& sound_measure_cache() {
  static SoundMeasureCache cache;
  return cache;
}

}  // namespace sonarik
