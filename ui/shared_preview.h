// The window's one preview player: the rows' play buttons and the sound chooser share it, so a
// new preview always ends the one before, whichever started it.
#pragma once

namespace sonarik {

class MainNotifier;
class SoundPreview;

SoundPreview& shared_sound_preview(MainNotifier& notifier);

}  // namespace sonarik
