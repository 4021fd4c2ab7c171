// The window's measurements of the sounds, made on a worker thread so that a page of waveforms
// never holds up the window: a row asks, gets what the cache already knows, and is told when the
// rest has been measured.
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>
#include <set>
#include <string>

#include "sdcard/sound_measure.h"

namespace sonarik {

class MainNotifier;

class SoundMeasurements : public QObject {
  Q_OBJECT

 public:
  explicit SoundMeasurements(QObject* parent);
  ~SoundMeasurements() override;

  // The measurement of a file when the cache has it; otherwise it is measured in the background
  // (once, however often asked) and null is returned until measured() names the file.
  std::shared_ptr<const SoundMeasurement> request(const std::string& path);
  // Whether the file is still being measured (or waits to be).
  bool measuring(const std::string& path) const { return pending_.count(path) > 0; }
  // Waits until every requested file is measured, at most `milliseconds`; for pictures and tests.
  bool wait_until_measured(int milliseconds);

 signals:
  void measured(const QString& path);

 private:
  QThreadPool pool_;
  std::set<std::string> pending_;
};

// The window's one instance, living as long as the window's context.
SoundMeasurements& shared_sound_measurements(MainNotifier& notifier);

}  // namespace sonarik
