#include "sdcard/project_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/cv_catalogue.h"
#include "core/paths.h"
#include "core/silent_host.h"
#include "core/text.h"
#include "image/config_controls.h"
#include "image/config_image.h"
#include "image/config_layout.h"
#include "image/config_page_rules.h"
#include "image/config_rule_tables.h"
#include "image/driving_sound_table.h"
#include "image/function_catalogue.h"
#include "image/sequence_images.h"
#include "image/setting_search.h"
#include "sdcard/sound_levels.h"
#include "sdcard/sound_measure_cache.h"
#include "sdcard/wav_to_raw.h"

namespace sonarik {
namespace {

enum Text {
  kErrorWord = 1500,
  kWarningWord = 1501,
  kNoteWord = 1502,
  kSlotWord = 1503,
  kSoundMissing = 1504,
  kSoundUnusable = 1505,
  kSoundClips = 1506,
  kStageWithoutSound = 1507,
  kOutsideRange = 1508,
  kImageFails = 1509,
  kAllowedWord = 1511,
  kSoundSetTooLarge = 1512,
  kOutputSequenceWord = 1520,
  kFunctionSequenceWord = 1521,
  kTooManySteps = 1544,
  kPlaysEmptySlot = 1545,
  kSharedChannel = 1550,
  kSeamClicks = 1820,
  kSeamTimes = 1821,
  kLoudnessApart = 1822,
  kAgainstGroup = 1823,
  kSuggestedVolume = 1824,
};

// Below this share a few clamped peaks are inaudible; from it on the owner may want to lower the
// volume, and above kClippingWarningPercent the sound is audibly distorted.
constexpr double kClippingNotePercent = 1;

class ProjectCheck {
 public:
  ProjectCheck(const Project& project, const Session& session)
      : project_(project), session_(session) {}

  std::vector<Finding> run() {
    check_sounds();
    check_stages();
    check_ranges();
    check_sequences();
    check_triggered_slots();
    check_channel_roles();
    check_image();
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.severity < b.severity; });
    return std::move(findings_);
  }

 private:
  void add(Severity severity, std::string message, int slot = 0, int cv = -1) {
    findings_.push_back({severity, std::move(message), slot, cv});
  }

  void check_sounds() {
    const SlotMeasurements sounds = measure_slots(project_, sound_measure_cache());
    double rawBytes = 0;
    for (int n = 1; n <= kSlotCount; ++n) {
      const SoundSlot& slot = project_.slot(n);
      if (!slot.in_use()) continue;
      const std::string path = native_path(slot.fileName);
      std::error_code error;
      if (!std::filesystem::is_regular_file(path, error)) {
        add(Severity::Error, session_.text(kSoundMissing) + slot.fileName, n);
        continue;
      }
      const auto& measured = sounds[static_cast<size_t>(n)];
      if (!measured) {
        // The conversion itself says why, in the words the card writer would use.
        const WavToRaw refused = measure_wav_conversion(path, slot.volume, slot.fileName, session_);
        const std::string why = refused.refusal ? refused.refusal->text : refused.error.message();
        add(Severity::Error, session_.text(kSoundUnusable) + why, n);
        continue;
      }
      // The measurement clamps exactly as the card writer converts, so the share is the card's.
      rawBytes += 2.0 * static_cast<double>(measured->samples);
      const double percent = measured->clipped_percent(slot.volume);
      if (percent >= kClippingNotePercent)
        add(percent > kClippingWarningPercent ? Severity::Warning : Severity::Note,
            session_.text(kSoundClips) + format_fixed(percent, 1, decimal_mark()), n);
      if (slot_loops(project_, n) && seam_clicks(*measured))
        add(Severity::Warning,
            session_.text(kSeamClicks) + format_fixed(measured->seam.ratio(), 1, decimal_mark()) +
                session_.text(kSeamTimes),
            n);
      check_loudness(sounds, n);
    }
    if (rawBytes > session_.settings.sdCardSize)
      add(Severity::Error, session_.text(kSoundSetTooLarge) +
                               format_fixed(rawBytes / 1e6, 1, decimal_mark()) + " MB > " +
                               format_fixed(session_.settings.sdCardSize / 1e6, 1, decimal_mark()) +
                               " MB");
  }

  // A horn far louder than the engine, one driving stage far quieter than the others.
  void check_loudness(const SlotMeasurements& sounds, int n) {
    const auto level = slot_loudness(project_, sounds, n);
    if (!level || !level->stands_out()) return;
    std::string message =
        session_.text(kLoudnessApart) + format_fixed(level->loudness, 1, decimal_mark()) +
        " LUFS, " + (level->difference() > 0 ? "+" : "") +
        format_fixed(level->difference(), 1, decimal_mark()) + " LU" +
        session_.text(kAgainstGroup) + format_fixed(level->group, 1, decimal_mark()) + " LUFS";
    if (const auto volume = suggested_volume(project_, sounds, n))
      message += "; " + session_.text(kSuggestedVolume) + std::to_string(*volume);
    add(Severity::Note, std::move(message), n);
  }

  void check_stages() {
    try {
      // The card is still written without it (the module stays silent in that stage), as the
      // export itself only reports it.
      for (int stage : stages_without_sound(project_))
        add(Severity::Warning, session_.text(kStageWithoutSound) + std::to_string(stage),
            driving_stage_slot(stage));
    } catch (const ConversionFailed&) {
      // A stage count that is no number: the image check below names it.
    }
  }

  void check_ranges() {
    for (const CvEntry& entry : cv_catalogue()) {
      const auto range = accepted_range(entry, project_.cv);
      const double value = project_.cv.value(entry.cv);
      if (!range || (value >= range->low && value <= range->high)) continue;
      add(Severity::Error,
          session_.text(kOutsideRange) + format_number(value) + " (" + session_.text(kAllowedWord) +
              " " + format_number(range->low) + " .. " + format_number(range->high) + ")",
          0, entry.cv);
    }
  }

  // Hand-edited or damaged files can hold a step count the module would read beyond the record.
  void check_sequences() {
    for (int n = 1; n <= kSequenceCount; ++n) {
      const std::pair<int, int> counts[] = {
          {kOutputSequenceWord, project_.output_sequence(n)[output_record::kSteps]},
          {kFunctionSequenceWord, project_.function_sequence(n)[function_record::kSteps]}};
      for (const auto& [word, steps] : counts)
        if (steps > kSequenceStepLimit)
          add(Severity::Error, session_.text(word) + std::to_string(n) + ": " +
                                   session_.text(kTooManySteps) + std::to_string(steps) + " > " +
                                   std::to_string(kSequenceStepLimit));
    }
  }

  // A function that plays an additional sound whose slot is empty: the model stays silent.
  void warn_if_empty(int function, const std::string& where, int cv = -1) {
    const auto slot = function_sound_slot(function);
    if (slot && *slot >= 1 && *slot <= kSlotCount && !project_.slot(*slot).in_use())
      add(Severity::Warning, session_.text(kPlaysEmptySlot) + where, *slot, cv);
  }

  void check_triggered_slots() {
    for (const CvRange& block : function_number_blocks())
      for (int cv = block.first; cv <= block.last; ++cv)
        warn_if_empty(static_cast<int>(project_.cv.value(cv)), "CV " + std::to_string(cv), cv);
    for (int n = 1; n <= kSequenceCount; ++n) {
      const uint8_t* record = project_.function_sequence(n);
      const int steps = std::min<int>(record[function_record::kSteps], kSequenceStepLimit);
      for (int step = 1; step <= steps; ++step)
        warn_if_empty(record[function_record::function(step)],
                      session_.text(kFunctionSequenceWord) + std::to_string(n));
    }
  }

  // Hand-edited or old files can give one proportional channel two roles that the page keeps
  // apart. Each role is chosen once more on a copy: the roles the page's rules then take the
  // channel from are the ones it cannot share it with.
  void check_channel_roles() {
    const std::vector<ChannelRole> roles = channel_roles(project_.cv);
    SilentHost nobody;
    Session quiet{nobody, session_.texts, session_.settings, {}};
    std::set<std::pair<size_t, size_t>> named;
    for (size_t a = 0; a < roles.size(); ++a) {
      Project copy = project_;
      const ControlSpec& controlSpec = *control_spec(roles[a].control);
      const ControlValue again = controlSpec.kind == ControlKind::List
                                     ? ControlValue(project_.cv.integer(controlSpec.cv))
                                     : ControlValue(true);
      apply_edit(copy, quiet, roles[a].control, again);
      const std::vector<ChannelRole> kept = channel_roles(copy.cv);
      for (size_t b = 0; b < roles.size(); ++b) {
        if (b == a || roles[b].channel != roles[a].channel ||
            std::find(kept.begin(), kept.end(), roles[b]) != kept.end() ||
            !named.insert(std::minmax(a, b)).second)
          continue;
        const ChannelRole& first = roles[std::min(a, b)];
        add(Severity::Error,
            session_.text(kSharedChannel) + std::to_string(first.channel) + ": " +
                role_name(first) + " / " + role_name(roles[std::max(a, b)]),
            0, control_spec(first.control)->cv);
      }
    }
  }

  std::string role_name(const ChannelRole& role) const {
    const std::string caption = setting_caption(session_.texts, role.control);
    const std::string setting = control_setting_tip(session_.texts, role.control);
    return caption.empty() ? setting : caption + " (" + setting + ")";
  }

  // Building the image on a copy runs every rule of the export; its driving-sound messages go
  // to nobody, the stages were named above.
  void check_image() {
    Project copy = project_;
    SilentHost nobody;
    Session quiet{nobody, session_.texts, session_.settings, {}};
    CvStore store{};
    if (const auto failure = build_config_image(copy, quiet, store))
      add(Severity::Error, session_.text(kImageFails) + image_failure_text(*failure), 0,
          failure->cv);
  }

  char decimal_mark() const { return session_.host.decimal_mark(); }

  const Project& project_;
  const Session& session_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> check_project(const Project& project, const Session& session) {
  return ProjectCheck(project, session).run();
}

bool has_error(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}

std::string severity_word(Severity severity, const Session& session) {
  return session.text(kErrorWord + static_cast<int>(severity));
}

std::string finding_place(const Finding& finding, const Session& session) {
  if (finding.slot > 0) return session.text(kSlotWord) + std::to_string(finding.slot);
  if (finding.cv >= 0) return "CV " + std::to_string(finding.cv);
  return "";
}

}  // namespace sonarik
