// The sound-file check: every slot's WAV file is validated and the slot facts that the project
// file does not store (length, sample count, rate, file time) are computed from it.
#include <sys/stat.h>

#include <cstdint>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/text.h"
#include "core/wav_header.h"

namespace sonarik {
namespace {

std::string length_text(int64_t samples, char decimalMark) {
  const double seconds = static_cast<double>(samples) / 44100.0;
  const long long minutes = static_cast<long long>(seconds / 60);
  std::string rest = format_fixed(seconds - static_cast<double>(minutes) * 60, 3, decimalMark);
  if (rest.size() < 6) rest.insert(0, 6 - rest.size(), '0');
  return std::to_string(minutes) + ":" + rest;
}

void clear_slot(SoundSlot& slot, char decimalMark) {
  slot.fileName.clear();
  slot.lengthText = length_text(0, decimalMark);
  slot.sampleRate = 0;
  slot.sampleCount = 0;
}

int32_t sample_count(const WavHeader& f) {
  int64_t count = f.dataSize;
  if (f.channels == 2) count = round_half_even(static_cast<double>(count) / 2);
  if (f.bits == 16) count = round_half_even(static_cast<double>(count) / 2);
  if (f.rate == 22050) count *= 2;
  return static_cast<int32_t>(count);
}

}  // namespace

bool check_sound_files(Project& project, Session& session) {
  Host& host = session.host;
  const char mark = host.decimal_mark();
  bool missingMessagesWanted = true;
  double total = 0;
  for (int n = 1; n <= kSlotCount; ++n) {
    SoundSlot& slot = project.slot(n);
    const std::string path = native_path(slot.fileName);
    struct stat info {};
    if (!slot.fileName.empty() && (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
      if (missingMessagesWanted) {
        const std::string text = session.text(292) + slot.fileName + session.text(293) +
                                 std::to_string(n) + session.text(294) + "\n\n" + session.text(295);
        missingMessagesWanted = host.message(MessageIcon::Critical, session.text(291), text,
                                             MessageButtons::OkCancel) != Answer::Cancel;
      }
      slot.fileName.clear();
      host.refresh_project_view();
    }
    if (slot.fileName.empty()) {
      clear_slot(slot, mark);
      slot.fileTime.clear();
      continue;
    }
    slot.fileTime = host.date_time_text(info.st_mtime);
    const WavHeader facts = read_wav_header(path);
    if (auto refusal = wav_refusal(facts, slot.fileName, session)) {
      host.message(MessageIcon::Critical, refusal->title, refusal->text);
      clear_slot(slot, mark);
      host.refresh_project_view();
      return false;
    }
    slot.sampleRate = static_cast<int32_t>(facts.rate);
    slot.sampleCount = sample_count(facts);
    slot.lengthText = length_text(slot.sampleCount, mark);
    total += 2.0 * slot.sampleCount;
    if (total > session.settings.sdCardSize) {
      host.message(MessageIcon::Critical, session.text(304),
                   session.text(292) + slot.fileName + session.text(303));
      clear_slot(slot, mark);
      host.refresh_project_view();
    }
  }
  host.refresh_project_view();
  return true;
}

}  // namespace sonarik
