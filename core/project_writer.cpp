#include "core/project_writer.h"

#include <cmath>

#include "core/cv_catalogue.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/sequence_records.h"
#include "core/text.h"
#include "core/version.h"

namespace sonarik {

void ProjectWriter::open() {
  buffer_.clear();
  section_.clear();
  hasSection_ = false;
}

bool ProjectWriter::put(std::string_view section, std::string_view key, std::string_view value) {
  if (!hasSection_ || section != section_) {
    buffer_.append("[").append(section).append("]\r\n");
    section_ = section;
    hasSection_ = true;
  }
  buffer_.append(key).append("=").append(trim(value)).append("\r\n");
  return true;
}

namespace {

std::string two_digits(int n) {
  return zero_pad(n, 2);
}

// A sound file in the folder being written to is stored by its name alone, so the project and
// its sounds can be moved together. Folders compare exactly: this file system tells case apart.
std::string stored_file_name(const std::string& fileName, const std::string& targetFolder,
                             SaveMode mode) {
  if (fileName.empty()) return {};
  if (mode == SaveMode::Backup || native_path(folder_part(fileName)) == native_path(targetFolder))
    return file_name_part(fileName);
  return fileName;
}

std::string cv_value_text(const CvEntry& entry, double value, char decimalMark) {
  switch (entry.format) {
    case CvFormat::Zero:
      return "0";
    case CvFormat::Bits:
      return std::to_string(static_cast<unsigned>(round_half_even(value)) & entry.mask);
    case CvFormat::Decimal1:
      return format_fixed(value, 1, decimalMark);
    case CvFormat::Decimal2:
      return format_fixed(value, 2, decimalMark);
    case CvFormat::DecoderCode:
      return std::to_string(decoder_code_for_position(static_cast<int>(round_half_even(value))));
    case CvFormat::Integer:
      break;
  }
  return format_number(value);
}

// Text the file held where a number belongs goes back as it was.
std::string stored_text(const CvEntry& entry, const CvSettings& cv, char decimalMark) {
  if (const std::string* text = cv.kept_text(entry.cv)) return *text;
  return cv_value_text(entry, cv.value(entry.cv), decimalMark);
}

std::string byte_list(const uint8_t* bytes, int count, int stride = 1) {
  std::string out;
  for (int i = 0; i < count; ++i) out.append(std::to_string(bytes[i * stride])).append(";");
  return out;
}

void put_slots(ProjectWriter& w, const Project& p, const std::string& targetFolder, SaveMode mode) {
  for (int n = 1; n <= kSlotCount; ++n) {
    const SoundSlot& slot = p.slot(n);
    const std::string section = "SOUND" + zero_pad(n, 3);
    w.put(section, "BESCHREIBUNG", slot.description);
    w.put(section, "FILENAME", stored_file_name(slot.fileName, targetFolder, mode));
    w.put(section, "AUSGANG", std::to_string(slot.outputs));
    w.put(section, "SEQUENZ", std::to_string(slot.sequenceFlags));
    w.put(section, "MODE", std::to_string(slot.mode));
    w.put(section, "VOLUME", std::to_string(slot.volume));
  }
}

void put_output_sequences(ProjectWriter& w, const Project& p) {
  static constexpr const char* kHeader[] = {"STEPS", "LOOP_START", "LOOP_STOP", "SOFORTSTOP"};
  for (int n = 1; n <= kSequenceCount; ++n) {
    const uint8_t* r = p.output_sequence(n);
    const std::string section = "A_SEQ " + two_digits(n);
    for (int i = 0; i < 4; ++i) w.put(section, kHeader[i], std::to_string(r[i]));
    w.put(section, "AUSGANG", byte_list(r + output_record::takes_part(1), kOutputCount));
    w.put(section, "DAUER", byte_list(r + output_record::duration(1), kSequenceStepLimit));
    // One line per step: the brightness of every output, which lie a step count apart.
    for (int s = 1; s <= kSequenceStepLimit; ++s)
      w.put(section, "S" + two_digits(s) + "_A",
            byte_list(r + output_record::brightness(1, s), kOutputCount, kSequenceStepLimit));
  }
}

void put_function_sequences(ProjectWriter& w, const Project& p) {
  static constexpr const char* kHeader[] = {"STEPS", "LOOP_START", "LOOP_STOP", "OPTION"};
  for (int n = 1; n <= kSequenceCount; ++n) {
    const uint8_t* r = p.function_sequence(n);
    const std::string section = "F_SEQ " + two_digits(n);
    for (int i = 0; i < 4; ++i) w.put(section, kHeader[i], std::to_string(r[i]));
    for (int s = 1; s <= kSequenceStepLimit; ++s)
      w.put(section, "S" + two_digits(s),
            byte_list(r + function_record::function(s), function_record::kStepSize));
  }
}

void put_servo_sequence(ProjectWriter& w, const Project& p) {
  static constexpr const char* kSections[] = {"S_SEQ_POS_1", "S_SEQ_POS_2", "S_SEQ_SPEED_1",
                                              "S_SEQ_SPEED_2"};
  for (int column = 0; column < 4; ++column)
    for (int step = 1; step <= kServoSteps; ++step)
      w.put(kSections[column], "S" + two_digits(step), p.servoSequence[step - 1][column]);
}

// The notes fit one line: every line break becomes character 25.
std::string notes_line(const std::string& notes) {
  std::string out = replace_all(notes, "\r\n", "\x19");
  for (char& c : out)
    if (c == '\n' || c == '\r') c = '\x19';
  return out;
}

}  // namespace

std::optional<std::string> stored_cv_text(const Project& project, int cv, char decimalMark) {
  const CvEntry* entry = find_cv(cv);
  if (entry == nullptr) return std::nullopt;
  return stored_text(*entry, project.cv, decimalMark);
}

std::string project_file_text(const Project& p, const std::string& targetFolder, SaveMode mode,
                              char decimalMark) {
  ProjectWriter w;
  w.open();
  w.put("SOUNDMODUL", "VERSION", kVersionText);
  put_slots(w, p, targetFolder, mode);
  for (const CvEntry& entry : cv_catalogue())
    w.put("CV", cv_key(entry.cv), stored_text(entry, p.cv, decimalMark));
  put_output_sequences(w, p);
  put_function_sequences(w, p);
  put_servo_sequence(w, p);
  w.put("Projekt-Notizen", "Notiz", notes_line(p.notes));
  for (int i = 0; i < kOutputCount; ++i)
    w.put("Ausgangs-Bemerkung", "Ausgang " + two_digits(i), p.outputRemarks[i]);
  return w.text();
}

}  // namespace sonarik
