#include "sim/driving_inputs.h"

#include <algorithm>

#include "core/text.h"
#include "image/driving_sound_table.h"
#include "image/image_bytes.h"

namespace sonarik {
namespace {

constexpr int kSlotBytes = 1536;
constexpr int kDivisorBytes = 1792;
constexpr int kNeutralByte = 44;
constexpr int kBandByte = 10;
// cmb_fahrsound_2: which channel drives the second driving sound; row 1 is throttle 1 itself.
constexpr int kSecondSoundChannelCv = 95;
constexpr int kSecondSoundFromThrottle1 = 1;

}  // namespace

DrivingInputs driving_inputs(Project& project, Session& session) {
  CvStore store{};
  fahrsoundtabelle(project, session, store);
  ImageBytes bytes(store, project.cv);
  bytes.copy(kBandByte, Reading::Strict);

  DrivingInputs in;
  std::copy_n(store.begin() + kSlotBytes, 256, in.slotAt.begin());
  std::copy_n(store.begin() + kDivisorBytes, 256, in.divisorAt.begin());
  in.neutral = store[kNeutralByte];
  in.neutralBand = store[kBandByte];
  const CvSettings& cv = project.cv;
  in.decelerateSteps = cv.value(12);
  in.accelerateSteps = cv.value(13);
  in.brakeSteps = cv.value(204);
  // CV96 is throttle 2's neutral pulse in ms, 1.00 .. 2.00 over the 0..255 scale.
  in.neutral2 = static_cast<int>(round_half_even((cv.value(96) - 1) * 255 + 1));
  in.deadBand2 = cv.value(97);
  in.fullRatePercent2 = cv.value(98);
  in.coupled = cv.integer(kSecondSoundChannelCv) == kSecondSoundFromThrottle1;
  return in;
}

}  // namespace sonarik
