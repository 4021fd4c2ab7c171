#include "sdcard/module_compare.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "core/cv_catalogue.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/read_failure.h"
#include "core/silent_host.h"
#include "image/config_controls.h"
#include "image/config_image.h"
#include "image/config_layout.h"
#include "image/config_page_rules.h"
#include "image/module_images.h"
#include "image/sequence_images.h"
#include "image/setting_names.h"
#include "image/setting_search.h"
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

// A sound list line is "time count volume"; the time holds blanks, so the sample count is the
// second word from the end. It is 0 where the slot holds no sound.
bool line_in_use(const std::string& line) {
  const size_t volume = line.rfind(' ');
  if (volume == std::string::npos || volume == 0) return false;
  const size_t count = line.rfind(' ', volume - 1);
  const size_t start = count == std::string::npos ? 0 : count + 1;
  const std::string samples = line.substr(start, volume - start);
  return !samples.empty() && samples != "0";
}

// A value rounded as the project file keeps it, so the field shows what the module's byte means.
double as_stored(const CvEntry& entry, double value) {
  const double scale = entry.format == CvFormat::Decimal1   ? 10
                       : entry.format == CvFormat::Decimal2 ? 100
                                                            : 1;
  return std::round(value * scale) / scale;
}

class Comparison {
 public:
  Comparison(const Project& project, Session& session, const ModuleFileReader& read,
             const ModuleFileSizer& size)
      : project_(project), session_(session), read_(read), size_(size) {}

  ModuleComparison run(SoundComparison sounds) {
    // The build works on a copy: comparing must not leave a mark on the open project. The
    // editors' shown sequences count as in every export.
    Project copy = project_;
    const ShownSequences shown = session_.host.shown_sequences();
    flush_shown_sequences(copy, shown.output, shown.function);
    // The export's own remarks (a driving stage without its sound) are the check's business;
    // only a build that fails is reported, by building once more where the user sees it.
    built_ = copy;
    const auto files = build_module_files(built_, quiet_);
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
    if (sounds == SoundComparison::RawFiles ||
        (sounds == SoundComparison::RecordedRawFiles && !size_))
      compare_sounds();
    else if (sounds == SoundComparison::RecordedRawFiles)
      compare_recorded_sounds();
    else
      compare_sound_list(sounds == SoundComparison::SoundListAndRawFiles);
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
      d.meaning = cv_meaning(session_.texts, d.number);
      d.projectByte = static_cast<unsigned char>(ours[cv]);
      d.moduleByte = static_cast<unsigned char>(theirs[cv]);
      if (name_settings(d)) continue;
      d.projectValue = std::to_string(d.projectByte);
      d.moduleValue = std::to_string(d.moduleByte);
      result_.differences.push_back(std::move(d));
    }
  }

  // The differing byte as the controls of its setting show it, for the project and for a copy
  // that holds the module's byte. The copy's value is found by trying the few relations a byte
  // has to its setting (the same number, an offset, a mirrored offset, a factor, a list's rows,
  // a search over the field's range) and keeping the one whose image gives exactly the module's
  // byte; a byte no trial meets keeps its numbers.
  bool name_settings(const ModuleDifference& byte) {
    const std::optional<Project> module = holding_module_byte(byte);
    if (!module) return false;
    bool named = false;
    std::set<std::string> seen;
    for (const SettingMatch& match : find_settings(session_.texts, std::to_string(byte.number))) {
      if (!seen.insert(match.control.text()).second) continue;
      const std::string ours = shown_value(built_, match.control);
      const std::string theirs = shown_value(*module, match.control);
      if (ours == theirs) continue;
      ModuleDifference d = byte;
      d.caption = setting_caption(session_.texts, match.control);
      d.setting = control_setting_tip(session_.texts, match.control);
      d.projectValue = ours;
      d.moduleValue = theirs;
      result_.differences.push_back(std::move(d));
      named = true;
    }
    return named;
  }

  std::optional<Project> holding_module_byte(const ModuleDifference& byte) {
    const CvEntry* entry = find_cv(byte.number);
    if (!entry) return std::nullopt;
    const double value = built_.cv.value(byte.number);
    const double shift = byte.moduleByte - byte.projectByte;
    std::vector<double> trials = {double(byte.moduleByte), value + shift, value - shift};
    if (byte.projectByte != 0) trials.push_back(value * byte.moduleByte / byte.projectByte);
    const std::optional<ControlId> control = control_for_cv(byte.number);
    const ControlSpec* controlSpec = control ? control_spec(*control) : nullptr;
    // A list's rows may stand for bytes in any order: each row is tried.
    if (controlSpec && controlSpec->kind == ControlKind::List)
      for (int row = 0; row < list_row_count(built_.cv, *control); ++row) trials.push_back(row);
    Project module;
    for (double trial : trials)
      if (image_byte(module, *entry, byte.number, trial) == byte.moduleByte) return module;
    if (!controlSpec) return std::nullopt;
    // The byte rises or falls with the value in steps (seconds beyond a minute, say): the
    // values the field or slider can hold are searched by halves.
    if (controlSpec->kind == ControlKind::NumberField)
      if (const auto range = field_range(*control->index))
        return search_values(*entry, byte, range->low, range->high);
    if (controlSpec->kind == ControlKind::Slider) {
      const SliderRange range = slider_range(built_.cv, *controlSpec);
      return search_values(*entry, byte, range.low, range.high);
    }
    return std::nullopt;
  }

  std::optional<Project> search_values(const CvEntry& entry, const ModuleDifference& byte,
                                       double low, double high) {
    const double step = entry.format == CvFormat::Decimal1   ? 0.1
                        : entry.format == CvFormat::Decimal2 ? 0.01
                                                             : 1;
    const long long first = std::llround(low / step), last = std::llround(high / step);
    Project module;
    const auto at = [&](long long k) { return image_byte(module, entry, byte.number, k * step); };
    const std::optional<int> lowByte = at(first), highByte = at(last);
    if (!lowByte || !highByte) return std::nullopt;
    const bool rising = *lowByte <= *highByte;
    const int target = byte.moduleByte;
    // The first value not before the byte's run of values, or the last one not after it.
    const auto edge = [&](bool lastOfRun) -> std::optional<long long> {
      long long from = first, to = last;
      while (from < to) {
        const long long middle = lastOfRun ? from + (to - from + 1) / 2 : from + (to - from) / 2;
        const std::optional<int> b = at(middle);
        if (!b) return std::nullopt;
        const bool before = rising ? *b < target : *b > target;
        const bool after = rising ? *b > target : *b < target;
        if (lastOfRun && after)
          to = middle - 1;
        else if (lastOfRun)
          from = middle;
        else if (before)
          from = middle + 1;
        else
          to = middle;
      }
      return from;
    };
    const std::optional<long long> runStart = edge(false), runEnd = edge(true);
    if (!runStart || !runEnd || *runStart > *runEnd) return std::nullopt;
    // Several values give one byte (five seconds per step): the middle one is what it means.
    if (at((*runStart + *runEnd) / 2) == target) return module;
    return std::nullopt;
  }

  // The byte the image gives CV `cv` once `project`, a copy of the built project, holds `value`
  // there (rounded as the file keeps it); nothing when the image cannot be built with it.
  std::optional<int> image_byte(Project& project, const CvEntry& entry, int cv, double value) {
    project = built_;
    project.cv.set(cv, as_stored(entry, value));
    CvStore store{};
    if (build_config_image(project, quiet_, store)) return std::nullopt;
    return store[cv];
  }

  // A list shows its row's text; every other control its value as `get` prints it.
  std::string shown_value(const Project& project, const ControlId& id) {
    const ControlState state = control_state(project, quiet_, id);
    if (const int* row = std::get_if<int>(&state.value);
        row && control_kind(id) == ControlKind::List) {
      const std::vector<std::string> rows = list_rows(session_.texts, project.cv, id);
      if (*row >= 0 && *row < static_cast<int>(rows.size()) && !rows[*row].empty())
        return rows[*row];
    }
    return control_value_text(state);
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
    for (int n = 1; n <= kSlotCount; ++n)
      if (const auto state = raw_file_state(n)) add_sound(n, *state);
  }

  std::optional<std::string> raw_file_state(int n) {
    const SoundSlot& slot = project_.slot(n);
    std::optional<std::string> ours;
    if (slot.in_use()) {
      std::string raw;
      const WavToRaw converted = measure_wav_conversion(native_path(slot.fileName), slot.volume,
                                                        slot.fileName, session_, &raw);
      if (converted.ok()) ours = std::move(raw);
    }
    return missing_state(ours, read_(raw_file_name(n)));
  }

  // A slot the card's list records as the project has it, with a raw file of the size its
  // sample count gives, is as the card writer left it; every other slot is compared byte by
  // byte, so the verdict is that of compare_sounds without reading what has not changed.
  void compare_recorded_sounds() {
    const std::optional<std::string> list = read_(kSoundListName);
    const std::vector<std::string> lines =
        list ? sound_list_lines(*list) : std::vector<std::string>();
    for (int n = 1; n <= kSlotCount; ++n) {
      const SoundSlot& slot = project_.slot(n);
      const std::optional<uint64_t> size = size_(raw_file_name(n));
      if (!slot.in_use()) {
        if (size) add_sound(n, kExtra);
        continue;
      }
      const bool recorded =
          n <= static_cast<int>(lines.size()) && sound_list_line(slot) == lines[n - 1];
      if (recorded && size && *size == 2 * static_cast<uint64_t>(slot.sampleCount)) continue;
      if (const auto state = raw_file_state(n)) add_sound(n, *state);
    }
  }

  // Each slot's line of the module's sound list against the line the project would send; with
  // `rawToo` the raw files of the slots whose lines agree are fetched and compared as well.
  void compare_sound_list(bool rawToo) {
    const std::optional<std::string> theirs = read_(kSoundListName);
    if (!theirs) return add_file(kSoundListName, kMissing);
    const std::vector<std::string> lines = sound_list_lines(*theirs);
    for (int n = 1; n <= kSlotCount; ++n) {
      const SoundSlot& slot = built_.slot(n);
      const std::string line = n <= static_cast<int>(lines.size()) ? lines[n - 1] : "";
      const bool ours = slot.in_use(), module = line_in_use(line);
      const char* state = ours && !module                         ? kMissing
                          : !ours && module                       ? kExtra
                          : ours && sound_list_line(slot) != line ? kDiffers
                                                                  : nullptr;
      if (state)
        add_sound(n, state);
      else if (rawToo && ours)
        if (const auto raw = raw_file_state(n)) add_sound(n, *raw);
    }
  }

  void add_sound(int n, const std::string& state) {
    ModuleDifference d;
    d.kind = DifferenceKind::Sound;
    d.number = n;
    d.meaning = project_.slot(n).fileName;
    d.state = state;
    result_.differences.push_back(std::move(d));
  }

  const Project& project_;
  Session& session_;
  const ModuleFileReader& read_;
  const ModuleFileSizer& size_;
  // The export's own remarks (a driving stage without its sound) and the trial builds go to
  // nobody.
  SilentHost nobody_;
  Session quiet_{nobody_, session_.texts, session_.settings, {}};
  Project built_;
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
  kReadFailed = 1523,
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
      if (!d.caption.empty())
        return d.caption + " (" + d.setting + "): " + session.text(kProjectWord) + " " +
               d.projectValue + ", " + session.text(kModuleWord) + " " + d.moduleValue;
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
                                     const ModuleFileReader& read, SoundComparison sounds,
                                     const ModuleFileSizer& size) {
  try {
    return Comparison(project, session, read, size).run(sounds);
  } catch (const ReadFailure& failure) {
    session.host.message(MessageIcon::Critical, "", session.text(kReadFailed) + failure.what());
    ModuleComparison failed;
    failed.failed = true;
    failed.failure = failure.what();
    return failed;
  }
}

ModuleComparison compare_with_card(const Project& project, Session& session,
                                   const std::string& root, bool everyRawFile) {
  return compare_with_module(
      project, session, card_folder_reader(root),
      everyRawFile ? SoundComparison::RawFiles : SoundComparison::RecordedRawFiles,
      card_folder_sizer(root));
}

namespace {

// Only the module's own file names are asked for, so nothing outside the card is reached.
std::string card_file_path(const std::string& root, const std::string& name) {
  return native_path(with_trailing_separator(root) + file_name_part(name));
}

}  // namespace

ModuleFileReader card_folder_reader(const std::string& root) {
  return [root](const std::string& name) -> std::optional<std::string> {
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string folder = native_path(root);
    if (!fs::is_directory(folder, error) || ::access(folder.c_str(), R_OK | X_OK) != 0)
      throw ReadFailure(root);
    const std::string path = card_file_path(root, name);
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    std::string bytes;
    if (!read_file_bytes(path, bytes)) throw ReadFailure(path);
    return bytes;
  };
}

ModuleFileSizer card_folder_sizer(const std::string& root) {
  return [root](const std::string& name) -> std::optional<uint64_t> {
    std::error_code error;
    const std::filesystem::path path = card_file_path(root, name);
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // A file too large for the reader counts as absent for both.
    if (error || size > kLargestReadFile) return std::nullopt;
    return size;
  };
}

}  // namespace sonarik
