#include "sdcard/module_compare.h"

#include <filesystem>

#include "core/file_io.h"
#include "core/paths.h"
#include "core/silent_host.h"
#include "image/config_layout.h"
#include "image/module_images.h"
#include "image/sequence_images.h"
#include "sdcard/sound_list.h"
#include "sdcard/wav_to_raw.h"

namespace sonarik {
namespace {

constexpr const char* kDiffers = "differs";
constexpr const char* kMissing = "missing";
constexpr const char* kExtra = "extra";

std::optional<std::string> missing_state(const std::optional<std::string>& ours,
                                         const std::optional<std::string>& theirs) {
  if (ours && !theirs) return kMissing;
  if (!ours && theirs) return kExtra;
  if (ours && *ours != *theirs) return kDiffers;
  return std::nullopt;
}

class Comparison {
 public:
  Comparison(const Project& project, Session& session, const ModuleFileReader& read)
      : project_(project), session_(session), read_(read) {}

  ModuleComparison run(bool withSounds) {
    // The build works on a copy: comparing must not leave a mark on the open project. The
    // editors' shown sequences count as in every export.
    Project copy = project_;
    const ShownSequences shown = session_.host.shown_sequences();
    flush_shown_sequences(copy, shown.output, shown.function);
    // The export's own remarks (a driving stage without its sound) are the check's business;
    // only a build that fails is reported, by building once more where the user sees it.
    SilentHost nobody;
    Session quiet{nobody, session_.texts, session_.settings, {}};
    Project quietCopy = copy;
    const auto files = build_module_files(quietCopy, quiet);
    if (!files) {
      build_module_files(copy, session_);
      result_.failed = true;
      return result_;
    }
    const auto& [configName, config] = files->files[0];
    const auto& [outputName, outputs] = files->files[1];
    const auto& [functionName, functions] = files->files[2];
    if (const auto theirs = read_file(configName, config.size())) compare_settings(config, *theirs);
    if (const auto theirs = read_file(outputName, outputs.size()))
      compare_records(DifferenceKind::OutputSequence, outputs, *theirs, kOutputSequenceRecordSize);
    if (const auto theirs = read_file(functionName, functions.size()))
      compare_records(DifferenceKind::FunctionSequence, functions, *theirs,
                      kFunctionSequenceRecordSize);
    if (withSounds) compare_sounds();
    return result_;
  }

 private:
  // The module's file when it has the size of ours; else the whole file is named as differing.
  std::optional<std::string> read_file(const std::string& name, size_t size) {
    std::optional<std::string> theirs = read_(name);
    if (theirs && theirs->size() == size) return theirs;
    add_file(name, theirs ? kDiffers : kMissing);
    return std::nullopt;
  }

  void add_file(const std::string& name, const char* state) {
    ModuleDifference d;
    d.kind = DifferenceKind::File;
    d.meaning = name;
    d.state = state;
    result_.differences.push_back(std::move(d));
  }

  void compare_settings(const std::string& ours, const std::string& theirs) {
    for (size_t cv = 0; cv < ours.size(); ++cv) {
      if (ours[cv] == theirs[cv]) continue;
      ModuleDifference d;
      d.kind = DifferenceKind::Setting;
      d.number = static_cast<int>(cv);
      d.meaning = cv_meaning(d.number);
      d.projectValue = std::to_string(static_cast<unsigned char>(ours[cv]));
      d.moduleValue = std::to_string(static_cast<unsigned char>(theirs[cv]));
      result_.differences.push_back(std::move(d));
    }
  }

  void compare_records(DifferenceKind kind, const std::string& ours, const std::string& theirs,
                       int recordSize) {
    for (int n = 1; n <= kSequenceCount; ++n) {
      const size_t at = static_cast<size_t>((n - 1) * recordSize);
      if (ours.compare(at, recordSize, theirs, at, recordSize) == 0) continue;
      ModuleDifference d;
      d.kind = kind;
      d.number = n;
      d.state = kDiffers;
      result_.differences.push_back(std::move(d));
    }
  }

  // Each slot's sound as the card writer would convert it, against the slot's raw file.
  void compare_sounds() {
    for (int n = 1; n <= kSlotCount; ++n) {
      const SoundSlot& slot = project_.slot(n);
      std::optional<std::string> ours;
      if (slot.in_use()) {
        std::string raw;
        const WavToRaw converted = measure_wav_conversion(native_path(slot.fileName), slot.volume,
                                                          slot.fileName, session_, &raw);
        if (converted.ok()) ours = std::move(raw);
      }
      const auto state = missing_state(ours, read_(raw_file_name(n)));
      if (!state) continue;
      ModuleDifference d;
      d.kind = DifferenceKind::Sound;
      d.number = n;
      d.meaning = slot.fileName;
      d.state = *state;
      result_.differences.push_back(std::move(d));
    }
  }

  const Project& project_;
  Session& session_;
  const ModuleFileReader& read_;
  ModuleComparison result_;
};

enum Text {
  kInSync = 1513,
  kProjectWord = 1515,
  kModuleWord = 1516,
  kDiffersWord = 1517,
  kMissingWord = 1518,
  kExtraWord = 1519,
  kOutputSequenceWord = 1520,
  kFunctionSequenceWord = 1521,
  kFileWord = 1522,
  kSlotWord = 1503,
};

std::string state_text(const std::string& state, const Session& session) {
  if (state == kMissing) return session.text(kMissingWord);
  if (state == kExtra) return session.text(kExtraWord);
  return session.text(kDiffersWord);
}

}  // namespace

std::string difference_text(const ModuleDifference& d, const Session& session) {
  const std::string n = std::to_string(d.number);
  switch (d.kind) {
    case DifferenceKind::Setting:
      return "CV " + n + " (" + d.meaning + "): " + session.text(kProjectWord) + " " +
             d.projectValue + ", " + session.text(kModuleWord) + " " + d.moduleValue;
    case DifferenceKind::Sound:
      return session.text(kSlotWord) + n + ": " + state_text(d.state, session) +
             (d.meaning.empty() ? "" : " (" + d.meaning + ")");
    case DifferenceKind::OutputSequence:
      return session.text(kOutputSequenceWord) + n + ": " + state_text(d.state, session);
    case DifferenceKind::FunctionSequence:
      return session.text(kFunctionSequenceWord) + n + ": " + state_text(d.state, session);
    case DifferenceKind::File:
      return session.text(kFileWord) + d.meaning + ": " + state_text(d.state, session);
  }
  return "";
}

std::string in_sync_text(const Session& session) {
  return session.text(kInSync);
}

ModuleComparison compare_with_module(const Project& project, Session& session,
                                     const ModuleFileReader& read, bool withSounds) {
  return Comparison(project, session, read).run(withSounds);
}

ModuleFileReader card_folder_reader(const std::string& root) {
  return [root](const std::string& name) -> std::optional<std::string> {
    // Only the module's own file names are asked for, so nothing outside the card is read.
    const std::string path = native_path(with_trailing_separator(root) + file_name_part(name));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::string bytes;
    if (!read_file_bytes(path, bytes)) return std::nullopt;
    return bytes;
  };
}

}  // namespace sonarik
