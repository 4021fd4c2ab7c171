// Loading a project file: every key is read by the catalogue's rule, missing keys get their
// fallbacks, older files are converted, and the sound-file check finishes the load.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "core/codepage.h"
#include "core/cv_catalogue.h"
#include "core/cv_groups.h"
#include "core/defaults.h"
#include "core/file_io.h"
#include "core/function_numbers.h"
#include "core/output_type_fields.h"
#include "core/paths.h"
#include "core/profile.h"
#include "core/project_io.h"
#include "core/project_state.h"
#include "core/reset_groups.h"
#include "core/sequence_records.h"
#include "core/text.h"
#include "core/version.h"

namespace sonarik {
namespace {

constexpr int kHighestOutputType = 56;

class Loader {
 public:
  Loader(Project& project, Session& session, const Profile& profile, const std::string& path)
      : p_(project),
        s_(session),
        profile_(profile),
        cv_(profile.section("CV")),
        path_(path),
        folder_(folder_part(path)),
        version_(project.fileVersionNumber) {}

  void read_slots();
  void read_settings();
  void read_sequences();
  void read_notes_and_remarks();
  void convert_old_file();

 private:
  // A value as text, converted from the file's single-byte encoding.
  static std::string value(const Profile::Section& section, std::string_view key,
                           size_t limit = kProfileValueLimit) {
    return cp1252_to_utf8(section.value_view(key, limit));
  }
  // A value read as a number or a list of numbers. Such values are plain ASCII and used as they
  // stand, a view into the profile; any other text is converted first, so it reads exactly as it
  // always did. The view lasts until the next call.
  std::string_view number_text(std::string_view raw) const {
    if (is_ascii(raw)) return raw;
    converted_ = cp1252_to_utf8(raw);
    return converted_;
  }
  // The setting's value as the file holds it.
  std::string_view cv_text(int cv) const { return number_text(cvValues_[cv]); }
  void progress(double percent) { s_.host.set_progress(2, percent); }
  void read_setting(const CvEntry& entry);
  void read_group(CvGroup group, const CvSettings& before);
  void read_one_hot_group(int cv, unsigned groupMask, unsigned fileBits, unsigned before);
  void read_motor_output_group(const CvSettings& before);
  void read_throttle_curve(int curve);
  void read_checked_fix_ups();
  std::string path_of_sound(const std::string& stored) const;

  Project& p_;
  Session& s_;
  const Profile& profile_;
  // The loader asks a section's keys one after another: each section is found once for them.
  const Profile::Section cv_;
  // The CV section's values by setting number, gathered in one pass.
  std::vector<std::string_view> cvValues_ =
      std::vector<std::string_view>(static_cast<size_t>(highest_cv()) + 1);
  mutable std::string converted_;
  std::string path_;
  std::string folder_;
  int version_;
};

// The numbered names a load asks for, written once rather than on every load: the sections of
// the slots and sequences, and the keys of a sequence's steps ("S01".."S36", "S01_A".."S36_A").
struct NumberedNames {
  std::string slots[kSlotCount + 1];
  std::string outputSequences[kSequenceCount + 1];
  std::string functionSequences[kSequenceCount + 1];
  std::string steps[kSequenceStepLimit + 1];
  std::string stepOutputs[kSequenceStepLimit + 1];
  // The keys of a section in the order this program writes them, which a load takes in one pass.
  static constexpr int kOutputHeaderKeys = 6, kFunctionHeaderKeys = 4;
  std::string_view outputSequenceKeys[kOutputHeaderKeys + kSequenceStepLimit];
  std::string_view functionSequenceKeys[kFunctionHeaderKeys + kSequenceStepLimit];
  std::vector<std::string_view> cvKeys;  // in catalogue order
};

const NumberedNames& numbered_names() {
  static const NumberedNames names = [] {
    NumberedNames n;
    for (int i = 1; i <= kSlotCount; ++i) n.slots[i] = "SOUND" + zero_pad(i, 3);
    for (int i = 1; i <= kSequenceCount; ++i) {
      n.outputSequences[i] = "A_SEQ " + zero_pad(i, 2);
      n.functionSequences[i] = "F_SEQ " + zero_pad(i, 2);
    }
    for (int s = 1; s <= kSequenceStepLimit; ++s) {
      n.steps[s] = "S" + zero_pad(s, 2);
      n.stepOutputs[s] = n.steps[s] + "_A";
    }
    constexpr std::string_view kOutputHeader[] = {"STEPS",      "LOOP_START", "LOOP_STOP",
                                                  "SOFORTSTOP", "AUSGANG",    "DAUER"};
    constexpr std::string_view kFunctionHeader[] = {"STEPS", "LOOP_START", "LOOP_STOP", "OPTION"};
    std::copy(std::begin(kOutputHeader), std::end(kOutputHeader), n.outputSequenceKeys);
    std::copy(std::begin(kFunctionHeader), std::end(kFunctionHeader), n.functionSequenceKeys);
    for (int s = 1; s <= kSequenceStepLimit; ++s) {
      n.outputSequenceKeys[NumberedNames::kOutputHeaderKeys + s - 1] = n.stepOutputs[s];
      n.functionSequenceKeys[NumberedNames::kFunctionHeaderKeys + s - 1] = n.steps[s];
    }
    for (const CvEntry& entry : cv_catalogue()) n.cvKeys.push_back(cv_key_view(entry.cv));
    return n;
  }();
  return names;
}

// The values of `keys` in a section: in one pass when the section has them in this program's
// order, else by looking each one up (a file edited by hand, an older or a foreign one).
template <size_t N>
void gather(const Profile::Section& section, const std::string_view (&keys)[N],
            std::string_view (&values)[N]) {
  if (!section.read_in_order(keys, N, values))
    for (size_t k = 0; k < N; ++k) values[k] = section.value_view(keys[k]);
}

// A stored name without a folder belongs to the project's folder; full paths (with a drive,
// a network share or a POSIX root) stay as written.
std::string Loader::path_of_sound(const std::string& stored) const {
  if (stored.empty()) return {};
  const bool full = stored.find(":\\", 1) != std::string::npos ||
                    stored.find("\\\\") != std::string::npos || stored.front() == '/';
  return native_path(full ? stored : folder_ + stored);
}

void Loader::read_slots() {
  for (int n = 1; n <= kSlotCount; ++n) {
    SoundSlot& slot = p_.slot(n);
    static constexpr std::string_view kKeys[] = {"BESCHREIBUNG", "FILENAME", "AUSGANG",
                                                 "SEQUENZ",      "MODE",     "VOLUME"};
    std::string_view values[std::size(kKeys)];
    gather(profile_.section(numbered_names().slots[n]), kKeys, values);
    auto integer = [&](int k) {
      return static_cast<int16_t>(round_half_even(number_rule(number_text(values[k]))));
    };
    slot.description = cp1252_to_utf8(values[0]);
    slot.fileName = path_of_sound(cp1252_to_utf8(values[1]));
    slot.outputs = integer(2);
    slot.sequenceFlags = integer(3);
    slot.mode = integer(4);
    slot.volume = integer(5);
    if (slot.volume < 10 || p_.importVolumeReset) slot.volume = 100;
    progress(static_cast<double>(30 * n / kSlotCount / 10 * 10));
    s_.host.pump();
  }
}

double replaced(const CvEntry& e, double v) {
  if (e.negativeToZero && v < 0) v = 0;
  if ((e.below && v < *e.below) || (e.above && v > *e.above) || (e.equals && v == *e.equals))
    v = e.fallback;
  return v;
}

void Loader::read_setting(const CvEntry& e) {
  CvSettings& cv = p_.cv;
  const std::string_view text = trimmed(cv_text(e.cv));
  const double number = number_rule(text);
  const double whole = static_cast<double>(round_half_even(number));
  // Numbers from a file can be anything; only values that fit an int are converted to one.
  const int small = std::fabs(whole) < 1e9 ? static_cast<int>(whole) : -2;
  switch (e.read) {
    case CvRead::NotRead:
    case CvRead::OneHotGroups:
    case CvRead::ThrottleCurve:
    case CvRead::CheckedFixUps:
      return;  // read in groups by the callers
    case CvRead::Bits:
      cv.set(e.cv, static_cast<unsigned>(round_half_even(replaced(e, whole))) & e.mask);
      return;
    case CvRead::AsWritten: {
      const double v = e.eitherDecimalMark ? number_rule(comma_to_dot(text)) : number;
      if (!text.empty() && !is_number(text)) {
        if (e.notNumberToFallback)
          cv.set(e.cv, e.fallback);
        else
          cv.keep_text(e.cv, std::string(text), v);
        return;
      }
      cv.set(e.cv, replaced(e, text.empty() ? e.emptyValue.value_or(0) : v));
      return;
    }
    case CvRead::ChannelTiming: {
      static constexpr double kTiming[] = {60, 20, 20, 60};
      const double v = text.empty() ? 1 : number;
      cv.set(e.cv, v == 1 || !is_number(text) ? kTiming[(e.cv - 2) % 4] : v);
      return;
    }
    case CvRead::Number:
      cv.set(e.cv, replaced(e, number));
      return;
    case CvRead::Integer:
      cv.set(e.cv, replaced(e, whole));
      return;
    case CvRead::List: {
      const double v = replaced(e, whole);
      if (v >= 0 && v < e.listSize) cv.set(e.cv, v);
      return;
    }
    case CvRead::FunctionNumber: {
      int v = small;
      if (e.renumber && version_ <= 80) v = renumbered_function(v);
      if (v == -1 && !e.keepMinusOne) v = 0;
      if (v >= -1 && v <= kHighestFunction) cv.set(e.cv, v);
      return;
    }
    case CvRead::OutputType: {
      const double v = whole == -1 ? 0 : whole;
      if (v >= 0 && v <= kHighestOutputType) cv.set(e.cv, v);
      return;
    }
    case CvRead::LocaleDecimal: {
      // Either decimal mark is accepted, so a file saved under another locale keeps its value.
      const double v = is_number(text) ? number_rule(comma_to_dot(text)) : e.fallback;
      cv.set(e.cv, v >= e.low && v <= e.high ? static_cast<double>(round_half_even(v * 100)) / 100
                                             : e.fallback);
      return;
    }
    case CvRead::DecimalText: {
      const double v = parse_decimal(text);
      cv.set(e.cv, v >= e.low && v <= e.high ? static_cast<double>(round_half_even(v * 10)) / 10
                                             : e.fallback);
      return;
    }
    case CvRead::DecoderCode:
      if (auto position = decoder_position_for_code(small)) cv.set(e.cv, *position);
      return;
    case CvRead::Slider: {
      const AcceptedRange range = *accepted_range(e, cv);
      if (whole >= range.low && whole <= range.high) cv.set(e.cv, whole);
      return;
    }
    case CvRead::PadType:
      if (whole == 0) cv.set(e.cv, 0);
      return;
    case CvRead::LightModuleType:
      if (whole >= 0 && whole <= 2) cv.set(e.cv, whole);
      return;
  }
}

// In a group of four options the highest set bit wins; a group without one keeps its choice.
void Loader::read_one_hot_group(int cv, unsigned groupMask, unsigned fileBits, unsigned before) {
  unsigned chosen = before & groupMask;
  for (unsigned bit = 1; bit <= 0x80; bit <<= 1)
    if (groupMask & bit & fileBits) chosen = bit;
  p_.cv.set_bits(cv, groupMask, chosen);
}

// The expansion module's motor output is one choice spread over CV009, CV470 and CV471: the
// last set bit in reading order wins, none set keeps the choice made before.
void Loader::read_motor_output_group(const CvSettings& before) {
  struct Option {
    int cv;
    int bit;
  };
  static constexpr Option kOptions[] = {{9, 5}, {9, 6}, {470, 7}, {471, 1}};
  const Option* chosen = nullptr;
  for (const Option& o : kOptions)
    if (p_.cv.bit(o.cv, o.bit)) chosen = &o;
  for (const Option& o : kOptions)
    p_.cv.set_bit(o.cv, o.bit, chosen ? &o == chosen : before.bit(o.cv, o.bit));
}

void Loader::read_throttle_curve(int curve) {
  const int forward = curve == 1 ? 750 : 770, reverse = forward + 10;
  for (int i = 0; i < 10; ++i) {
    const double a = number_rule(cv_text(forward + i));
    const double b = number_rule(cv_text(reverse + i));
    if (a < 1 || b < 1) {
      reset_throttle_curve(p_.cv, curve);
      return;
    }
    p_.cv.set(forward + i, a);
    p_.cv.set(reverse + i, b);
  }
}

void Loader::read_checked_fix_ups() {
  CvSettings& cv = p_.cv;
  std::string text[8];
  for (int i = 0; i < 8; ++i) {
    text[i] = trimmed(cv_text(260 + i));
    cv.set(260 + i, number_rule(text[i]));
  }
  const bool numbers = is_number(text[2]) && is_number(text[3]);
  if (!numbers || cv.value(263) - cv.value(262) == 1) cv.set(262, 40), cv.set(263, 10);
  if (!is_number(text[3]) || cv.value(263) < 5) cv.set(263, 10);
  if (!numbers || (cv.value(262) == 10 && cv.value(263) == 10)) cv.set(262, 40), cv.set(263, 10);
  if (text[5].empty()) cv.set(265, 100);
  if (text[6].empty()) cv.set(266, 240);
  if (text[7].empty()) cv.set(267, 60);
}

void Loader::read_settings() {
  // Points of the settings' share of the load's progress bar.
  struct ProgressPoint {
    int afterCv;
    double percent;
  };
  static constexpr ProgressPoint kProgressPoints[] = {{357, 40}, {201, 50}, {347, 60}};
  const std::span<const CvEntry> catalogue = cv_catalogue();
  const std::vector<std::string_view>& keys = numbered_names().cvKeys;
  std::vector<std::string_view> values(keys.size());
  if (!cv_.read_in_order(keys.data(), keys.size(), values.data()))
    for (size_t i = 0; i < keys.size(); ++i) values[i] = cv_.value_view(keys[i]);
  for (size_t i = 0; i < keys.size(); ++i) cvValues_[catalogue[i].cv] = values[i];
  const CvSettings before = p_.cv;
  for (const CvEntry& entry : catalogue) {
    read_setting(entry);
    if (const std::optional<CvGroup> group = cv_group_completed_by(entry.cv))
      read_group(*group, before);
    for (const ProgressPoint& point : kProgressPoints)
      if (point.afterCv == entry.cv) progress(point.percent);
  }
}

void Loader::read_group(CvGroup group, const CvSettings& before) {
  switch (group) {
    case CvGroup::OneHotChoices:
      for (int cv : {473, 474}) {
        const unsigned fileBits = static_cast<unsigned>(round_half_even(number_rule(cv_text(cv))));
        const unsigned previous = static_cast<unsigned>(before.integer(cv));
        read_one_hot_group(cv, 0x0F, fileBits, previous);
        read_one_hot_group(cv, 0xF0, fileBits, previous);
      }
      return;
    case CvGroup::MotorOutput:
      read_motor_output_group(before);
      return;
    case CvGroup::CheckedFixUps:
      read_checked_fix_ups();
      return;
    case CvGroup::ThrottleCurves:
      read_throttle_curve(1);
      read_throttle_curve(2);
      return;
  }
}

// Reads a list of byte values "a;b;c;" into every `stride`-th byte from `at`; entries below
// `lowest` (or missing) take `lowest`, entries above 255 leave their byte as it was.
void read_byte_list(std::string_view text, uint8_t* at, int count, int lowest, int stride = 1) {
  const char* pos = text.data();
  const char* const textEnd = pos + text.size();
  int i = 0;
  for (; i < count && pos != textEnd; ++i) {
    // Nearly every entry is a few plain digits, taken in one pass; anything else goes by the
    // number rule, which gives the same value for plain digits.
    const char* end = pos;
    const char* const digitsEnd = pos + std::min<ptrdiff_t>(15, textEnd - pos);
    long long v = 0;
    while (end != digitsEnd && static_cast<unsigned char>(*end - '0') <= 9)
      v = v * 10 + (*end++ - '0');
    if (end != textEnd && *end != ';') {
      const void* semicolon = std::memchr(end, ';', static_cast<size_t>(textEnd - end));
      end = semicolon ? static_cast<const char*>(semicolon) : textEnd;
      v = round_half_even(number_rule(std::string_view(pos, static_cast<size_t>(end - pos))));
    }
    pos = end == textEnd ? textEnd : end + 1;
    if (v < lowest) v = lowest;
    if (v <= 255) at[i * stride] = static_cast<uint8_t>(v);
  }
  // Entries past the end of the text are missing: a load of a sparse file meets thousands.
  if (stride == 1 && i < count)
    std::memset(at + i, lowest, static_cast<size_t>(count - i));
  else
    for (; i < count; ++i) at[i * stride] = static_cast<uint8_t>(lowest);
}

void Loader::read_sequences() {
  struct Header {
    const char* key;
    int below1;
  };
  auto header = [&](const std::string_view* values, uint8_t* record, const Header(&keys)[4]) {
    for (int i = 0; i < 4; ++i) {
      long long v = round_half_even(number_rule(number_text(values[i])));
      if (v < 1) v = keys[i].below1;
      if (v <= 255) record[i] = static_cast<uint8_t>(v);
    }
  };
  static constexpr Header kOutputHeader[4] = {
      {"STEPS", 10}, {"LOOP_START", 1}, {"LOOP_STOP", 10}, {"SOFORTSTOP", 0}};
  static constexpr Header kFunctionHeader[4] = {
      {"STEPS", 10}, {"LOOP_START", 1}, {"LOOP_STOP", 10}, {"OPTION", 0}};
  const NumberedNames& names = numbered_names();
  constexpr int kOutputSteps = NumberedNames::kOutputHeaderKeys;
  for (int n = 1; n <= kSequenceCount; ++n) {
    const Profile::Section section = profile_.section(names.outputSequences[n]);
    std::string_view values[NumberedNames::kOutputHeaderKeys + kSequenceStepLimit];
    gather(section, names.outputSequenceKeys, values);
    uint8_t* r = p_.output_sequence(n);
    header(values, r, kOutputHeader);
    read_byte_list(number_text(values[4]), r + output_record::takes_part(1), kOutputCount, 0);
    read_byte_list(number_text(values[5]), r + output_record::duration(1), kSequenceStepLimit, 1);
    if (section.found()) {
      for (int s = 1; s <= kSequenceStepLimit; ++s)
        read_byte_list(number_text(values[kOutputSteps + s - 1]),
                       r + output_record::brightness(1, s), kOutputCount, 0, kSequenceStepLimit);
    } else {
      // Every step list is missing: each brightness is 0, and they fill one block.
      static_assert(output_record::brightness(kOutputCount, kSequenceStepLimit) + 1 ==
                    output_record::brightness(1, 1) + kOutputCount * kSequenceStepLimit);
      std::memset(r + output_record::brightness(1, 1), 0, kOutputCount * kSequenceStepLimit);
    }
    s_.host.pump();
  }
  progress(70);
  for (int n = 1; n <= kSequenceCount; ++n) {
    std::string_view values[NumberedNames::kFunctionHeaderKeys + kSequenceStepLimit];
    gather(profile_.section(names.functionSequences[n]), names.functionSequenceKeys, values);
    uint8_t* r = p_.function_sequence(n);
    header(values, r, kFunctionHeader);
    for (int s = 1; s <= kSequenceStepLimit; ++s) {
      uint8_t* step = r + function_record::function(s);
      const std::string_view text = number_text(values[NumberedNames::kFunctionHeaderKeys + s - 1]);
      read_byte_list(text, step, 2, 0);
      std::string_view third = text;
      for (int skip = 0; skip < 2; ++skip) {
        size_t semi = third.find(';');
        third = semi == std::string_view::npos ? std::string_view() : third.substr(semi + 1);
      }
      read_byte_list(third, r + function_record::duration(s), 1, 1);
    }
    s_.host.pump();
  }
  progress(80);
  static constexpr const char* kServoSections[] = {"S_SEQ_POS_1", "S_SEQ_POS_2", "S_SEQ_SPEED_1",
                                                   "S_SEQ_SPEED_2"};
  for (int column = 0; column < 4; ++column) {
    const Profile::Section section = profile_.section(kServoSections[column]);
    for (int step = 1; step <= kServoSteps; ++step) {
      std::string text = value(section, names.steps[step]);
      if (text.empty()) text = column < 2 ? "1,500 ms" : "0,1 s";
      p_.servoSequence[step - 1][column] = text;
    }
  }
}

void Loader::read_notes_and_remarks() {
  p_.notes = replace_all(
      value(profile_.section("Projekt-Notizen"), "Notiz", kProfileLongValueLimit), "\x19", "\r\n");
  const Profile::Section remarks = profile_.section("Ausgangs-Bemerkung");
  for (int i = 0; i < kOutputCount; ++i)
    p_.outputRemarks[i] = value(remarks, "Ausgang " + zero_pad(i, 2), kProfileLongValueLimit);
}

void raise_positions(CvSettings& cv, std::initializer_list<int> cvs) {
  for (int n : cvs)
    if (cv.value(n) > 0) cv.set(n, cv.value(n) + 1);
}

void Loader::convert_old_file() {
  CvSettings& cv = p_.cv;
  if (is_old_project_path(path_)) {
    // The older product family lacked these settings or used them differently.
    cv.set_bits(473, 0x0F, 0x01);
    cv.set_bits(474, 0x0F, 0x01);
    cv.set_bits(474, 0xF0, 0x40);
    cv.set_bit(472, 7, true);
    cv.set_bits(475, 0x07, 0x04);
    cv.set_bit(5, 2, true);
    cv.set_bits(4, 0x43, 0);
    cv.set_bit(142, 1, false);
    cv.set_bit(8, 2, false);
    cv.set_bit(476, 0, true);
    for (auto [n, v] : {std::pair{260, 100},
                        {261, 100},
                        {262, 40},
                        {263, 10},
                        {264, 20},
                        {48, 2},
                        {1106, 100},
                        {1107, 100},
                        {1108, 40},
                        {1110, 40}})
      cv.set(n, v);
    for (int i = 0; i < 12; ++i) cv.set(512 + i, cv.value(220 + i)), cv.set(220 + i, 0);
  }
  if (version_ < 105) raise_positions(cv, {344, 345, 322, 323});
  if (version_ < 125) {
    for (int n = 1090; n <= 1100; n += 2) cv.set(n, 1500);
    for (auto [n, v] :
         {std::pair{1102, 10}, {1103, 10}, {1106, 100}, {1107, 100}, {1108, 40}, {1110, 40}})
      cv.set(n, v);
  }
  if (version_ < 140) {
    raise_positions(cv, {344, 345, 322, 323, 1104, 1105, 1109});
    cv.set(215, 30);
  }
}

// A project file is some 40 KB; a file of megabytes is no project, and reading a huge one whole
// would only take the memory.
constexpr uintmax_t kLargestProjectFile = 16u << 20;

bool accepted_version(const std::string& version) {
  return istarts_with(version, "PLW-RC-2") || istarts_with(version, "QTX-1 ");
}

}  // namespace

// Only the file's own extension tells an old file: a folder such as "backup.plw.old" says
// nothing about the files in it.
bool is_old_project_path(const std::string& path) {
  return file_name_part(path).ends_with(".plw");
}

std::string project_path_for(const std::string& path) {
  return is_old_project_path(path) ? path.substr(0, path.size() - 4) + ".qtx" : path;
}

bool load_project(Project& project, Session& session, const std::string& path, bool checkSounds) {
  std::string bytes;
  // An unreadable file, or one far larger than any project, reads as empty: no version.
  read_file_bytes(native_path(path), bytes, kLargestProjectFile);
  return load_project_bytes(project, session, path, bytes, checkSounds);
}

bool load_project_bytes(Project& project, Session& session, const std::string& path,
                        std::string_view bytes, bool checkSounds) {
  Host& host = session.host;
  host.set_status(session.text(443));
  host.set_busy(true);
  const Profile profile = Profile::parse(bytes);
  const std::string version = cp1252_to_utf8(profile.value("SOUNDMODUL", "VERSION"));
  if (!accepted_version(version)) {
    host.set_busy(false);
    if (version.empty())
      host.message(MessageIcon::Critical, session.text(631), session.text(632) + "!");
    else
      host.message(MessageIcon::Critical, session.text(137),
                   session.text(297) + " '" + path + "'!");
    host.set_status(session.text(631) + ".");
    return false;
  }
  host.show_progress(2, true);
  host.set_progress(2, 0);
  project.fileVersionNumber = file_version_number(version);
  project.loading = true;

  Loader loader(project, session, profile, path);
  loader.read_slots();
  loader.read_settings();
  loader.read_sequences();
  loader.read_notes_and_remarks();
  loader.convert_old_file();
  // Every caller gets the project the window shows: outputs hold what their types bring.
  apply_output_types(project);
  host.set_progress(2, 90);

  // An old file is saved as a new one beside it.
  adopt_file_path(project, host, project_path_for(native_path(path)));
  session.settings.projectDir = project.projectFolder;
  session.settings.soundDir = project.projectFolder;
  if (checkSounds) check_sound_files(project, session);
  update_recent_files(session.settings, project.filePath);
  host.refresh_recent_files();
  project.loading = false;
  host.refresh_project_view();
  // The finished bar is hidden at once: the window is the user's as soon as the project is in.
  host.set_progress(2, 100);
  host.show_progress(2, false);
  host.set_status("");
  host.set_busy(false);
  project.changed = project.soundsChanged = project.importVolumeReset = false;
  return true;
}

}  // namespace sonarik
