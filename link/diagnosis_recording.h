// Diagnosis recordings: files of 256-byte frames one after the other, with no header. The PC
// writes about 20 frames per second; the module's own "diagnose.dat" on its card holds 100.
#pragma once

#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "link/diagnosis_frame.h"

namespace sonarik {

inline constexpr int kPcRecordsPerSecond = 20;
inline constexpr int kCardRecordsPerSecond = 100;
inline constexpr const char* kCardRecordingName = "diagnose.dat";

// "diagnose_YYMMDD_HHmm.dat", the name the save dialog proposes.
std::string proposed_recording_name(const std::tm& localTime);

// The time of a record as "000.000 s" with the given decimal mark.
std::string record_time_text(int recordIndex, int recordsPerSecond, char decimalMark);

// Appends live frames to a recording file.
class DiagnosisRecorder {
 public:
  // Replaces the file with an empty one. False (and not recording) when it cannot be written.
  bool start(const std::string& path);
  // Appends the first 256 bytes of the frame, so that every record starts on a record boundary
  // even when the module sent more. False when the frame is short or the write failed.
  bool append(std::string_view frame);
  void stop();
  bool recording() const { return file_.is_open(); }
  int record_count() const { return recordCount_; }
  // The time of the record that was appended last.
  std::string time_text(char decimalMark) const;

 private:
  std::ofstream file_;
  int recordCount_ = 0;
};

// A whole recording held for playback; the slider picks records 1 to record_count().
class DiagnosisPlayback {
 public:
  DiagnosisPlayback() = default;
  DiagnosisPlayback(std::string bytes, int recordsPerSecond)
      : bytes_(std::move(bytes)), recordsPerSecond_(recordsPerSecond) {}

  // Bytes after the last complete record are never shown.
  int record_count() const;
  // The slider's maximum: at least 1, so an empty recording still gives a valid slider.
  int slider_maximum() const;
  int records_per_second() const { return recordsPerSecond_; }
  // Record n (1-based); nullopt outside 1..record_count().
  std::optional<std::string_view> record(int n) const;
  std::string time_text(int n, char decimalMark) const;

 private:
  std::string bytes_;
  int recordsPerSecond_ = kPcRecordsPerSecond;
};

// Record n as the window shows it. Every record shown also fills the multiswitch text, so moving
// the slider shows the recorded multiswitch data. Nullopt outside the records.
std::optional<DiagnosisDisplay> show_record(const DiagnosisPlayback& playback, int n,
                                            DiagnosisDecoder& decoder, char decimalMark,
                                            bool testMode);

// True when the path lies on the chosen SD card (a drive such as "E:\" or a mount folder).
bool is_on_card(std::string_view path, std::string_view cardDrive);

// A recording file chosen for playback: 100 records per second when it lies on the card.
std::optional<DiagnosisPlayback> load_recording(const std::string& path,
                                                const std::string& cardDrive);
// The module's own recording in the card's root folder.
std::optional<DiagnosisPlayback> load_card_recording(const std::string& cardDrive);

}  // namespace sonarik
