#include "tools/qtx1-emulator/diagnosis_source.h"

#include <stdexcept>

#include "core/file_io.h"
#include "tools/qtx1-emulator/command_table.h"
#include "tools/qtx1-emulator/synthetic_diagnosis.h"

namespace sonarik::emulator {

// The frame holds the major version as one character and the minor version as three.
DiagnosisSource::DiagnosisSource(std::string_view versionText) {
  for (std::size_t offset : {1, 3, 4, 5})
    firmware_.push_back(offset < versionText.size() ? versionText[offset] : ' ');
}

void DiagnosisSource::play_recording(const std::string& path) {
  if (!read_file_bytes(path, records_)) throw std::runtime_error("cannot read " + path);
  recordCount_ = records_.size() / kReplyFrameSize;
  if (recordCount_ == 0) throw std::runtime_error(path + " holds no whole diagnosis record");
}

std::string DiagnosisSource::next_frame(std::uint8_t command, unsigned testStep) {
  unsigned tick = tick_++;
  if (recordCount_ == 0) return synthetic_diagnosis_frame(command, testStep, tick, firmware_);
  std::string frame = records_.substr((tick % recordCount_) * kReplyFrameSize, kReplyFrameSize);
  frame[0] = static_cast<char>(command);
  return frame;
}

}  // namespace sonarik::emulator
