#include "sdcard/sound_conversion_offer.h"

#include <filesystem>
#include <vector>

#include "core/content_edit.h"
#include "core/paths.h"
#include "core/sound_slot_editing.h"
#include "core/text.h"
#include "core/wav_header.h"

namespace sonarik {
namespace {

constexpr int kQuestionTitle = 1600;
constexpr int kCannotPlay = 1601;
constexpr int kConvertQuestion = 1602;
constexpr int kFailedTitle = 1603;
constexpr int kNotConverted = 1604;
constexpr int kConverted = 1608;
constexpr int kClipped = 1609;

int failure_text(ConversionFailure failure) {
  switch (failure) {
    case ConversionFailure::CannotRead:
      return 1605;
    case ConversionFailure::Exists:
      return 1607;
    default:
      return 1606;
  }
}

bool ask(Session& session, const std::string& path) {
  const auto format = read_sound_file_format(path);
  const std::string text = session.text(kCannotPlay) + "\n" + path + "\n" +
                           (format ? describe_format(*format) : std::string()) + "\n\n" +
                           session.text(kConvertQuestion);
  return session.host.message(MessageIcon::Question, session.text(kQuestionTitle), text,
                              MessageButtons::YesNo) == Answer::Yes;
}

void show_refusal(Session& session, const std::string& path) {
  if (auto refusal = wav_refusal(read_wav_header(path), path, session))
    session.host.message(MessageIcon::Critical, refusal->title, refusal->text);
}

}  // namespace

std::string sound_file_filter(const std::string& title) {
  std::string filter = title + " (";
  for (const char* pattern : kSoundFilePatterns)
    filter += (filter.back() == '(' ? "" : " ") + std::string(pattern);
  return filter + ")";
}

PlayableFormat playable_format(const AppSettings& settings) {
  PlayableFormat format;
  if (is_playable_rate(settings.convertRate)) format.rate = settings.convertRate;
  if (is_playable_bits(settings.convertBits)) format.bits = settings.convertBits;
  format.mono = settings.convertMono;
  return format;
}

bool offers_conversion(const std::string& path, const Session& session) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
  return wav_refusal(read_wav_header(path), path, session) && read_sound_file_format(path);
}

std::optional<ConvertedSound> convert_for_slot(const std::string& path, Session& session) {
  Host& host = session.host;
  const PlayableFormat format = playable_format(session.settings);
  const std::string target = converted_file_path(path, session.settings.convertFolder, format);
  // A few seconds at most for a long sound; the event loop does not run meanwhile, so nothing
  // else can start while a slot waits for its file.
  host.set_busy(true);
  const SoundFileConversion result = convert_sound_file(path, target, format);
  host.set_busy(false);
  if (!result.ok()) {
    host.message(MessageIcon::Critical, session.text(kFailedTitle),
                 session.text(kNotConverted) + "\n" + path + "\n\n" +
                     session.text(failure_text(result.failure)) +
                     (result.detail.empty() ? "" : "\n" + result.detail));
    return std::nullopt;
  }
  std::string status = session.text(kConverted) + target;
  if (result.clippedSamples > 0)
    status += session.text(kClipped) +
              format_fixed(result.clipped_share() * 100, 2, host.decimal_mark()) + " %";
  return ConvertedSound{target, status};
}

bool choose_sound_file_converting(Project& project, Session& session, int slot,
                                  const std::string& path) {
  if (!offers_conversion(path, session)) return choose_sound_file(project, session, slot, path);
  if (!ask(session, path)) {
    show_refusal(session, path);
    return false;
  }
  const auto converted = convert_for_slot(path, session);
  if (!converted) return false;
  std::vector<CompanionFile> files{{slot, converted->path}};
  for (CompanionFile& companion : companion_files(slot, path)) {
    if (!offers_conversion(companion.path, session)) {
      files.push_back(std::move(companion));
    } else if (auto part = convert_for_slot(companion.path, session)) {
      files.push_back({companion.slot, part->path});
    }
  }
  assign_sound_files(project, session, files, folder_part(path));
  // After the edit's own status, so the conversion's word (and its clipping) is what stays.
  session.host.set_status(converted->status);
  return true;
}

void offer_typed_sound_conversion(Project& project, Session& session, int slot) {
  const std::string path = native_path(project.slot(slot).fileName);
  if (!offers_conversion(path, session) || !ask(session, path)) return;
  if (auto converted = convert_for_slot(path, session)) {
    ContentEdit edit(project, session);
    project.slot(slot).fileName = converted->path;
    edit.finish();
    session.host.set_status(converted->status);
  }
}

}  // namespace sonarik
