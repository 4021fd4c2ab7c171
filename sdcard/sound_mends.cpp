#include "sdcard/sound_mends.h"

#include "core/paths.h"
#include "core/sound_slot_editing.h"
#include "sdcard/loop_crossfade.h"

namespace sonarik {
namespace {

constexpr int kCannotMend = 1825;

}  // namespace

LoopMend mend_loop_seam(Project& project, Session& session, int slot) {
  LoopMend mend;
  const std::string source = native_path(project.slot(slot).fileName);
  if (source.empty()) return mend;
  const std::string target = crossfaded_file_path(source);
  const SoundFileConversion written = write_crossfaded_loop(source, target);
  if (!written.ok()) {
    mend.message =
        session.text(kCannotMend) + target + (written.detail.empty() ? "" : "\n" + written.detail);
    return mend;
  }
  // The slot takes the new file as if the owner had chosen it, the sound folder kept.
  assign_sound_files(project, session, {{slot, target}}, session.settings.soundDir);
  mend.ok = true;
  mend.path = target;
  return mend;
}

bool apply_suggested_volume(Project& project, Session& session, const SlotMeasurements& sounds,
                            int slot) {
  const auto volume = suggested_volume(project, sounds, slot);
  return volume && commit_sound_volume(project, session, slot, std::to_string(*volume));
}

}  // namespace sonarik
