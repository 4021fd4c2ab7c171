#include "image/config_image.h"

#include "core/version.h"
#include "image/config_steps.h"
#include "image/driving_sound_table.h"

namespace sonarik {
namespace {

constexpr int kImageMarker = 101;

void write_header(CvStore& store) {
  store[0] = kImageMarker;
  store[1] = static_cast<uint8_t>(ProgramVersion::kMajor);
  store[2] = static_cast<uint8_t>(ProgramVersion::kMinor);
  store[3] = static_cast<uint8_t>(ProgramVersion::kPatch);
}

// The settings the image copies, by the state under which the build writes them, so that one
// that does not fit reports the state of the part of the image it belongs to.
struct CopiedSettings {
  int state, first, last;
};
constexpr CopiedSettings kCopiedSettings[] = {
    {101, 0, 93}, {101, 470, 479}, {102, 94, 469}, {102, 480, 689}, {103, 690, kCvStoreSize - 1}};

void write_copied_settings(ImageBytes& out, int state) {
  for (const CopiedSettings& part : kCopiedSettings)
    if (part.state == state) out.put_settings(part.first, part.last);
}

// The order matters where a later step overwrites an earlier one: the copied settings come first,
// the multiswitch types replace timing bytes, the adapter conversion replaces option bits,
// thresholds and delays.
void build(Project& project, Session& session, CvStore& store) {
  int& state = session.ops.progressState;
  state = 100;
  session.host.commit_pending_edits();
  store.fill(0);
  state = 101;
  write_header(store);

  ImageBytes out(store, project.cv);
  write_copied_settings(out, state);
  write_driving_thresholds(out);
  state = 102;
  write_copied_settings(out, state);
  write_driving_sound_2(out);
  write_random_sounds(out);
  write_channel_thresholds(out);
  write_effect_autostart_pin(out);
  write_light_sound_battery(out, project);
  write_servos(out);
  write_servo_sequences(out, project.servoSequence);

  state = 103;
  write_copied_settings(out, state);
  write_multiswitches(out);

  write_trigger_delays(out);
  write_expansion_module(out);
  write_light_switch(out);
  write_throttle_curves(out);
  write_ir_servos_3_4(out);
  apply_adapter_conversion(out);

  state = 104;
  fahrsoundtabelle(project, session, store);
  state = 105;
  write_sound_slot_words(out, project);
  state = 106;
  write_channel_use_flags(out);
}

}  // namespace

std::optional<ImageBuildFailure> build_config_image(Project& project, Session& session,
                                                    CvStore& store) {
  try {
    build(project, session, store);
  } catch (const ConversionFailed& failed) {
    return ImageBuildFailure{session.ops.progressState, failed.errorNumber, failed.cv};
  }
  return std::nullopt;
}

std::string image_failure_text(const ImageBuildFailure& failure) {
  const char* what = failure.errorNumber == kTypeMismatchError ? "Type mismatch" : "Overflow";
  return "State: " + std::to_string(failure.progressState) +
         "\nError: " + std::to_string(failure.errorNumber) + "\n" + what + " (CV " +
         std::to_string(failure.cv) + ")";
}

}  // namespace sonarik
