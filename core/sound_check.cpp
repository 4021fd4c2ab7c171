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

void clear_facts(SoundSlot& slot, char decimalMark) {
  slot.lengthText = length_text(0, decimalMark);
  slot.sampleRate = 0;
  slot.sampleCount = 0;
}

// A slot whose file cannot be used. The window empties it, as the user was told; the command
// line keeps the name, since a command that was not about sounds must not change the slot.
void drop_sound(SoundSlot& slot, Session& session) {
  if (!session.keepUnusableSounds) slot.fileName.clear();
  clear_facts(slot, session.host.decimal_mark());
  session.ops.soundCheckFailed = true;
  session.host.refresh_project_view();
}

int64_t sample_count(const WavHeader& f) {
  int64_t count = f.dataSize;
  if (f.channels == 2) count = round_half_even(static_cast<double>(count) / 2);
  if (f.bits == 16) count = round_half_even(static_cast<double>(count) / 2);
  if (f.rate == 22050) count *= 2;
  return count;
}

}  // namespace

std::string file_time_text(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
  return buffer;
}

bool check_sound_files(Project& project, Session& session) {
  Host& host = session.host;
  const char mark = host.decimal_mark();
  bool missingMessagesWanted = true;
  session.ops.soundCheckFailed = false;
  bool refused = false;
  double total = 0;
  // Every slot is checked even after a refusal, so the later slots get their facts and the card
  // size counts them all.
  for (int n = 1; n <= kSlotCount; ++n) {
    SoundSlot& slot = project.slot(n);
    const std::string path = native_path(slot.fileName);
    struct stat info {};
    slot.fileTime.clear();
    if (slot.fileName.empty()) {
      clear_facts(slot, mark);
      continue;
    }
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      if (missingMessagesWanted) {
        const std::string text = session.text(292) + slot.fileName + session.text(293) +
                                 std::to_string(n) + session.text(294) + "\n\n" + session.text(295);
        missingMessagesWanted = host.message(MessageIcon::Critical, session.text(291), text,
                                             MessageButtons::OkCancel) != Answer::Cancel;
      }
      drop_sound(slot, session);
      continue;
    }
    slot.fileTime = file_time_text(info.st_mtime);
    const WavHeader facts = read_wav_header(path);
    if (auto refusal = wav_refusal(facts, slot.fileName, session)) {
      host.message(MessageIcon::Critical, refusal->title, refusal->text);
      drop_sound(slot, session);
      refused = true;
      continue;
    }
    slot.sampleRate = static_cast<int32_t>(facts.rate);
    slot.sampleCount = sample_count(facts);
    slot.lengthText = length_text(slot.sampleCount, mark);
    total += 2.0 * static_cast<double>(slot.sampleCount);
    if (total > session.settings.sdCardSize) {
      host.message(MessageIcon::Critical, session.text(304),
                   session.text(292) + slot.fileName + session.text(303));
      drop_sound(slot, session);
    }
  }
  host.refresh_project_view();
  return !refused;
}

}  // namespace sonarik
