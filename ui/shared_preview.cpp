#include "ui/shared_preview.h"

#include <QObject>

#include "platform/sound_preview.h"
#include "ui/main_context.h"

namespace sonarik {
namespace {

// Lives as a child of the notifier, so the player goes when the window's context goes.
class PreviewHolder : public QObject {
 public:
  explicit PreviewHolder(QObject* parent) : QObject(parent) { setObjectName("sound_preview"); }
  SoundPreview preview;
};

}  // namespace

SoundPreview& shared_sound_preview(MainNotifier& notifier) {
  for (QObject* child : notifier.children())
    if (auto* holder = dynamic_cast<PreviewHolder*>(child)) return holder->preview;
  return (new PreviewHolder(&notifier))->preview;
}

}  // namespace sonarik
