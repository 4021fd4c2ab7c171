// The sound-file check: every slot's WAV file is validated and the slot facts that the project
// file does not store (length, sample count, rate, file time) are computed from it.
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <optional>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr size_t kHeaderBytes = 5000;

struct WavFacts {
  bool riff = false;
  int channels = 0;
  int64_t rate = 0;
  int bits = 0;
  int32_t dataSize = -1;  // negative also when no "data" chunk was found
};

uint32_t little_endian(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    size_t k = at + static_cast<size_t>(i);
    value = (value << 8) | (k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u);
  }
  return value;
}

WavFacts read_wav_facts(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string head(kHeaderBytes, '\0');
  file.read(head.data(), kHeaderBytes);
  head.resize(static_cast<size_t>(file.gcount()));
  WavFacts facts;
  facts.riff = istarts_with(head, "RIFF");
  facts.channels = static_cast<int>(little_endian(head, 22, 2));
  facts.rate = little_endian(head, 24, 4);
  facts.bits = static_cast<int>(little_endian(head, 34, 2));
  size_t data = to_upper_ascii(head).find("DATA");
  if (data != std::string::npos && data + 8 <= head.size())
    facts.dataSize = static_cast<int32_t>(little_endian(head, data + 4, 4));
  return facts;
}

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

// The message for an unusable file, or empty when the file can be used.
struct Refusal {
  std::string title;
  std::string text;
};

std::optional<Refusal> refusal_for(const WavFacts& f, const std::string& name, const Session& s) {
  const std::string lead = s.text(292) + name;
  const std::string advice = "\n\n" + s.text(305);
  if (!f.riff) return Refusal{s.text(297), lead + s.text(296)};
  if (f.channels != 1 && f.channels != 2) return Refusal{s.text(297), lead + s.text(298) + advice};
  if (f.rate != 44100 && f.rate != 22050)
    return Refusal{s.text(297), lead + s.text(299) + std::to_string(f.rate) + s.text(300) + advice};
  if (f.bits != 8 && f.bits != 16)
    return Refusal{s.text(297), lead + s.text(301) + std::to_string(f.bits) + s.text(302) + advice};
  if (f.dataSize < 0) return Refusal{"", s.text(258) + "\n" + name};
  return std::nullopt;
}

int32_t sample_count(const WavFacts& f) {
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
    const WavFacts facts = read_wav_facts(path);
    if (auto refusal = refusal_for(facts, slot.fileName, session)) {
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
