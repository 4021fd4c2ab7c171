// Per sound slot: which switched outputs it drives and how the module plays it.
#include "image/config_steps.h"

namespace sonarik {
namespace {

constexpr int kSlotInUse = 0x80;
constexpr int kDrivingStageGroup = 0x04;
constexpr int kGearChangeGroup = 0x08;
constexpr int kStartStopGroup = 0x03;

// The group bits tell the module a slot's role even when it has no sound.
int group_bits(int slot) {
  if ((slot >= 20 && slot <= 34) || (slot >= 50 && slot <= 64)) return kDrivingStageGroup;
  if ((slot >= 35 && slot <= 46) || (slot >= 65 && slot <= 74)) return kGearChangeGroup;
  if (slot == 7 || slot == 8) return kStartStopGroup;
  return 0;
}

constexpr int kFirstWavPlayerSlot = 134;
constexpr int kWavPlayerTitles = 29;

}  // namespace

void write_sound_slot_words(ImageBytes& out, const Project& project) {
  for (int n = 1; n <= kSlotCount; ++n) {
    const SoundSlot& slot = project.slot(n);
    int mask = 0, flags = 0;
    if (slot.in_use()) {
      mask = slot.outputs;
      // Only the high byte belongs to the output sequences and bits 0..1 to the play mode; a
      // damaged project file must not switch on the group bits.
      flags = (slot.sequenceFlags & 0xFF00) | kSlotInUse | (slot.mode & 3);
    }
    flags |= group_bits(n);
    out.put_word(2048 + 2 * n, static_cast<uint16_t>(mask));
    out.put_word(2376 + 2 * n, static_cast<uint16_t>(flags));
  }
}

int wav_player_title_count(const Project& project) {
  for (int n = kWavPlayerTitles; n >= 1; --n)
    if (project.slot(kFirstWavPlayerSlot - 1 + n).in_use()) return n;
  return 0;
}

}  // namespace sonarik
