#include "cli/project_json.h"

#include "cli/json_text.h"
#include "core/cv_catalogue.h"
#include "core/text.h"
#include "core/version.h"

namespace sonarik {
namespace {

std::string bytes_array(const uint8_t* bytes, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(bytes[i]);
  return out + "]";
}

template <typename Items, typename Format>
std::string array(const Items& items, Format format, const char* separator = ",") {
  std::string out = "[";
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += separator;
    out += format(item);
    first = false;
  }
  return out + "]";
}

std::string slot_json(int n, const SoundSlot& s) {
  return "{\"n\":" + std::to_string(n) + ",\"description\":" + json_quoted(s.description) +
         ",\"fileName\":" + json_quoted(s.fileName) + ",\"outputs\":" + std::to_string(s.outputs) +
         ",\"sequenceFlags\":" + std::to_string(s.sequenceFlags) +
         ",\"mode\":" + std::to_string(s.mode) + ",\"volume\":" + std::to_string(s.volume) +
         ",\"lengthText\":" + json_quoted(s.lengthText) +
         ",\"sampleCount\":" + std::to_string(s.sampleCount) +
         ",\"sampleRate\":" + std::to_string(s.sampleRate) +
         ",\"fileTime\":" + json_quoted(s.fileTime) +
         ",\"cardListLine\":" + json_quoted(s.cardListLine) + "}";
}

}  // namespace

std::string project_json(const Project& p) {
  std::string out = "{\n\"version\":" + json_quoted(kVersionText) +
                    ",\n\"fileVersionNumber\":" + std::to_string(p.fileVersionNumber) +
                    ",\n\"filePath\":" + json_quoted(p.filePath) + ",\n\"slots\":[\n";
  for (int n = 1; n <= kSlotCount; ++n) out += (n > 1 ? ",\n" : "") + slot_json(n, p.slot(n));
  out += "\n],\n\"cv\":{";
  bool first = true;
  for (const CvEntry& e : cv_catalogue()) {
    out +=
        (first ? "\n" : ",\n") + json_quoted(cv_key(e.cv)) + ":" + format_number(p.cv.value(e.cv));
    first = false;
  }
  out += "\n},\n\"outputSequences\":[";
  for (int n = 1; n <= kSequenceCount; ++n)
    out += (n > 1 ? ",\n" : "\n") + bytes_array(p.output_sequence(n), kOutputSequenceRecordSize);
  out += "\n],\n\"functionSequences\":[";
  for (int n = 1; n <= kSequenceCount; ++n)
    out +=
        (n > 1 ? ",\n" : "\n") + bytes_array(p.function_sequence(n), kFunctionSequenceRecordSize);
  out += "\n],\n\"servoSequence\":" +
         array(p.servoSequence, [](const auto& step) { return array(step, json_quoted); }) +
         ",\n\"notes\":" + json_quoted(p.notes) +
         ",\n\"outputRemarks\":" + array(p.outputRemarks, json_quoted) + "\n}\n";
  return out;
}

}  // namespace sonarik
