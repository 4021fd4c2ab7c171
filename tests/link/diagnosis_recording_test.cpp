/*
 * Checks playback and recording of diagnosis frames as files of whole 256-byte records.
 * DiagnosisPlayback splits bytes into records numbered from 1 and turns a record number into a
 * time text at a records-per-second rate. load_recording chooses that rate by whether the file
 * lies in the card folder, as is_on_card decides. DiagnosisRecorder must be started on a writable
 * path before append, and it writes only whole frames and counts their time.
 */
#include "link/diagnosis_recording.h"

#include <gtest/gtest.h>

#include <string>

#include "link/diagnosis_frame.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

// n bytes where byte i holds i / 256, so each record is recognised by its number.
std::string numbered_records(size_t n) {
  std::string bytes(n, '\0');
  // Record k, counting from 1, is filled with the byte value k - 1.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i / kDiagnosisFrameSize);
  return bytes;
}

TEST(DiagnosisPlayback, RecordsAreWholeFramesAndTheTailIsIgnored) {
  const std::string bytes = numbered_records(1000);
  const DiagnosisPlayback playback(bytes, kPcRecordsPerSecond);
  // 1000 bytes make 3 records and the 232-byte tail is ignored. Numbering starts at 1, so record 3
  // is bytes 512 to 767, and 0, 4 and -1 fall outside.
  EXPECT_EQ(playback.record_count(), 3);
  EXPECT_EQ(playback.slider_maximum(), 3);
  EXPECT_EQ(*playback.record(3), std::string_view(bytes).substr(512, 256));
  for (int outside : {0, 4, -1}) EXPECT_FALSE(playback.record(outside).has_value()) << outside;
}

TEST(DiagnosisPlayback, ShortRecordingShowsNothing) {
  const DiagnosisPlayback playback(std::string(255, '\x02'), kPcRecordsPerSecond);
  EXPECT_EQ(playback.record_count(), 0);
  // The slider maximum never drops below 1, even with no records.
  EXPECT_EQ(playback.slider_maximum(), 1);
  EXPECT_FALSE(playback.record(1).has_value());
}

TEST(DiagnosisPlayback, TimesFollowTheRecordRate) {
  struct Case {
    int rate;
    int record;
    const char* text;
  };
  // The time is (record - 1) / rate: rate 20 and record 2 give 0,050 s, and rate 100 and record
  // 12346 give 123,450 s. The integer part has at least three digits and grows as needed, as in
  // 30000 / 20 = 1500,000 s. Empty bytes suffice because the time needs only the rate.
  for (const Case& c :
       {Case{20, 1, "000,000 s"}, Case{20, 2, "000,050 s"}, Case{100, 2, "000,010 s"},
        Case{100, 12346, "123,450 s"}, Case{20, 30001, "1500,000 s"}})
    EXPECT_EQ(DiagnosisPlayback(std::string(), c.rate).time_text(c.record, ','), c.text)
        << c.rate << " " << c.record;
}

TEST(DiagnosisPlayback, RecordingsOnTheCardPlayAtTheCardRate) {
  TempFolder card;
  TempFolder pc;
  card.write("run.dat", numbered_records(512));
  pc.write("run.dat", numbered_records(512));
  // Files in the card folder play at 100 records per second and others at 20; an empty card path
  // counts as no card.
  EXPECT_EQ(load_recording(card.file("run.dat"), card.path())->records_per_second(), 100);
  EXPECT_EQ(load_recording(pc.file("run.dat"), card.path())->records_per_second(), 20);
  EXPECT_EQ(load_recording(pc.file("run.dat"), "")->records_per_second(), 20);
  EXPECT_FALSE(load_recording(pc.file("missing.dat"), card.path()).has_value());

  EXPECT_FALSE(load_card_recording(card.path()).has_value());
  // load_card_recording reads kCardRecordingName from the card folder and finds nothing until it
  // is written; 768 bytes make 3 records.
  card.write(kCardRecordingName, numbered_records(768));
  const auto onCard = load_card_recording(card.path());
  ASSERT_TRUE(onCard.has_value());
  EXPECT_EQ(onCard->record_count(), 3);
  EXPECT_EQ(onCard->records_per_second(), 100);
}

TEST(DiagnosisPlayback, DriveLettersCompareWithoutCase) {
  // Drive letters match without case, and the card may be given as a letter alone or with ":\\".
  EXPECT_TRUE(is_on_card("e:\\diagnose.dat", "E:\\"));
  EXPECT_TRUE(is_on_card("E:\\logs\\a.dat", "E"));
  EXPECT_FALSE(is_on_card("C:\\a.dat", "E:"));
  // The card path must end at a folder boundary, so "/media/cardboard" is not under "/media/card".
  EXPECT_FALSE(is_on_card("/media/cardboard/a.dat", "/media/card"));
  EXPECT_TRUE(is_on_card("/media/card/a.dat", "/media/card/"));
}

TEST(DiagnosisRecorder, AppendsWholeFramesAndCountsTime) {
  TempFolder folder;
  folder.write("old.dat", "previous content");
  DiagnosisRecorder recorder;
  // Starting on an existing file truncates it: the old content is gone, and the final size is
  // exactly 40 frames.
  ASSERT_TRUE(recorder.start(folder.file("old.dat")));
  const std::string frame = numbered_records(256);
  // Only the first 256 bytes of each append are written, and the "extra" is dropped.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(recorder.append(frame + "extra"));
  // A frame shorter than 256 bytes is refused and not counted.
  EXPECT_FALSE(recorder.append(frame.substr(0, 100)));
  EXPECT_EQ(recorder.record_count(), 40);
  // 40 records at 20 per second give (40 - 1) / 20 = 1.950 s, here with a point as the mark.
  EXPECT_EQ(recorder.time_text('.'), "001.950 s");
  recorder.stop();
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(folder.read("old.dat").size(), 40u * 256u);
}

TEST(DiagnosisRecorder, UnwritablePathStartsNothing) {
  TempFolder folder;
  DiagnosisRecorder recorder;
  // A path in a folder that does not exist fails to start, and later appends are refused.
  EXPECT_FALSE(recorder.start(folder.file("no-such-folder/x.dat")));
  EXPECT_FALSE(recorder.recording());
  EXPECT_FALSE(recorder.append(numbered_records(256)));
}

TEST(DiagnosisRecorder, ProposedNameCarriesDateAndTime) {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  // tm_year counts from 1900 and tm_mon from zero, so the name takes a two-digit year, month and
  // day, then hour and minute.
  EXPECT_EQ(proposed_recording_name(t), "diagnose_240307_0905.dat");
}

}  // namespace
}  // namespace sonarik
