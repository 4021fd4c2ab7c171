#include "ui/sound_measurements.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "sdcard/sound_measure_cache.h"
#include "ui/main_context.h"

namespace sonarik {

SoundMeasurements::SoundMeasurements(QObject* parent) : QObject(parent) {
  setObjectName("sound_measurements");
  // One worker: the sounds come off one disk, and the window keeps the other core.
  pool_.setMaxThreadCount(1);
}

SoundMeasurements::~SoundMeasurements() {
  pool_.clear();
  pool_.waitForDone();
}

std::shared_ptr<const SoundMeasurement> SoundMeasurements::request(const std::string& path) {
  SoundMeasureCache& cache = sound_measure_cache();
  if (cache.knows(path)) return cache.cached(path);
  if (!pending_.insert(path).second) return nullptr;
  pool_.start([this, path] {
    sound_measure_cache().measure(path);
    QMetaObject::invokeMethod(
        this,
        [this, path] {
          pending_.erase(path);
          emit measured(QString::fromStdString(path));
        },
        Qt::QueuedConnection);
  });
  return nullptr;
}

bool SoundMeasurements::wait_until_measured(int milliseconds) {
  const QDeadlineTimer deadline(milliseconds);
  while (!pending_.empty() && !deadline.hasExpired()) {
    pool_.waitForDone(10);
    QCoreApplication::processEvents();
  }
  return pending_.empty();
}

SoundMeasurements& shared_sound_measurements(MainNotifier& notifier) {
  for (QObject* child : notifier.children())
    if (auto* measurements = dynamic_cast<SoundMeasurements*>(child)) return *measurements;
  return *new SoundMeasurements(&notifier);
}

}  // namespace sonarik
