/*
 * Writes live diagnosis frames to recording files and reads whole recordings back for the playback
 * slider. DiagnosisRecorder appends fixed 256-byte records to an open stream and counts them;
 * DiagnosisPlayback holds a file's bytes and cuts out record n by offset. Both turn a record index
 * into a time through record_time_text, at a rate set by whether the file lies on the card, which
 * is_on_card decides.
 */
#include "link/diagnosis_recording.h"

#include <algorithm>
#include <cctype>

#include "core/file_io.h"
#include "core/paths.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr int kRecordSize = static_cast<int>(kDiagnosisFrameSize);

bool is_drive_letter(std::string_view drive) {
  const bool letter = !drive.empty() && std::isalpha(static_cast<unsigned char>(drive[0]));
  // Accepts a bare letter or a letter followed by a colon, so "E" and "E:\" qualify while
  // "/media/card" does not.
  return letter && (drive.size() == 1 || drive[1] == ':');
}

}  // namespace

std::string proposed_recording_name(const std::tm& t) {
  return "diagnose_" + zero_pad(t.tm_year % 100, 2) + zero_pad(t.tm_mon + 1, 2) +
         zero_pad(t.tm_mday, 2) + "_" + zero_pad(t.tm_hour, 2) + zero_pad(t.tm_min, 2) + ".dat";
}

std::string record_time_text(int recordIndex, int recordsPerSecond, char decimalMark) {
  // The rate is clamped to at least 1 so a zero rate cannot divide by zero; record 250 at 20 per
  // second is 12.5 s, padded to "012.500 s".
  const double seconds = static_cast<double>(recordIndex) / std::max(recordsPerSecond, 1);
  std::string text = format_fixed(seconds, 3, decimalMark);
  // Three digits before the mark, as "000.000".
  const size_t digits = std::min(text.find(decimalMark), text.size());
  if (digits < 3) text.insert(0, 3 - digits, '0');
  return text + " s";
}

bool DiagnosisRecorder::start(const std::string& path) {
  // Any earlier file is closed and the count reset before the new one opens, and a path holding a
  // NUL byte is refused.
  stop();
  recordCount_ = 0;
  if (path.find('\0') != std::string::npos) return false;
  file_.open(native_path(path), std::ios::binary | std::ios::out | std::ios::trunc);
  return file_.is_open();
}

bool DiagnosisRecorder::append(std::string_view frame) {
  if (!file_.is_open() || frame.size() < kDiagnosisFrameSize) return false;
  file_.write(frame.data(), kRecordSize);
  // Each record is flushed at once, and the count grows only when the stream reports no error.
  file_.flush();
  if (!file_) return false;
  ++recordCount_;
  return true;
}

void DiagnosisRecorder::stop() {
  if (file_.is_open()) file_.close();
}

std::string DiagnosisRecorder::time_text(char decimalMark) const {
  // After the first record the index is 0 and the text "000.000 s"; after the 21st it is 20,
  // giving "001.000 s".
  return record_time_text(std::max(recordCount_ - 1, 0), kPcRecordsPerSecond, decimalMark);
}

int DiagnosisPlayback::record_count() const {
  return static_cast<int>(std::min<size_t>(bytes_.size() / kDiagnosisFrameSize, 1'000'000'000));
}

int DiagnosisPlayback::slider_maximum() const {
  return std::max(record_count(), 1);
}

std::optional<std::string_view> DiagnosisPlayback::record(int n) const {
  if (n < 1 || n > record_count()) return std::nullopt;
  // Record 3 starts at byte 512 and spans 256 bytes.
  return std::string_view(bytes_).substr(static_cast<size_t>(n - 1) * kDiagnosisFrameSize,
                                         kDiagnosisFrameSize);
}

std::string DiagnosisPlayback::time_text(int n, char decimalMark) const {
  return record_time_text(std::max(n - 1, 0), recordsPerSecond_, decimalMark);
}

std::optional<DiagnosisDisplay> show_record(const DiagnosisPlayback& playback, int n,
                                            DiagnosisDecoder& decoder, char decimalMark,
                                            bool testMode) {
  const auto record = playback.record(n);
  if (!record) return std::nullopt;
  decoder.request_nautic_read();
  return decoder.decode(*parse_diagnosis_frame(*record), decimalMark, testMode);
}

bool is_on_card(std::string_view path, std::string_view cardDrive) {
  if (cardDrive.empty()) return false;
  if (is_drive_letter(cardDrive)) return istarts_with(path, std::string(1, cardDrive[0]) + ":");
  const std::string folder = with_trailing_separator(cardDrive);
  // The path must be longer than the folder with its separator, so the folder itself does not
  // count, and the comparison is case-sensitive.
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder;
}

std::optional<DiagnosisPlayback> load_recording(const std::string& path,
                                                const std::string& cardDrive) {
  std::string bytes;
  if (!read_file_bytes(native_path(path), bytes)) return std::nullopt;
  const int rate = is_on_card(path, cardDrive) ? kCardRecordsPerSecond : kPcRecordsPerSecond;
  return DiagnosisPlayback(std::move(bytes), rate);
}

std::optional<DiagnosisPlayback> load_card_recording(const std::string& cardDrive) {
  if (cardDrive.empty()) return std::nullopt;
  std::string bytes;
  if (!read_file_bytes(native_path(with_trailing_separator(cardDrive) + kCardRecordingName), bytes))
    return std::nullopt;
  return DiagnosisPlayback(std::move(bytes), kCardRecordsPerSecond);
}

}  // namespace sonarik
