/*
 * Exercises export and import of single sequences as text files. sequence_file_bytes renders one
 * output, function or servo sequence, and read_sequence_file parses such text back into the
 * project. The import and export commands wrap both with host file dialogs, messages and the
 * remembered sequence folder. Files are tab-separated with a tab after every value; the header
 * line ends in CR LF and each later line in CR alone. A read either succeeds or leaves the project
 * unchanged and fills a problem text, and host answers are queued in advance on the test session.
 */
#include "image/sequence_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "image/sequence_images.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::full_project;
using testing::new_project;
using testing::TempFolder;
using testing::TestSession;

// Output sequence 2: three steps looping over 1..3, outputs 3 and 12 taking part.
Project output_project() {
  Project project = new_project();
  uint8_t* r = project.output_sequence(2);
  r[output_record::kSteps] = 3;
  r[output_record::kLoopStart] = 1;
  r[output_record::kLoopEnd] = 3;
  r[output_record::takes_part(3)] = 1;
  r[output_record::takes_part(12)] = 1;
  r[output_record::duration(1)] = 14;   // 0.5 s
  r[output_record::duration(2)] = 19;   // 1 s
  r[output_record::duration(3)] = 255;  // 24.6 s
  // Brightness bytes export as twice their value in percent: 20 is 40%, 50 is 100%, 1 is 2%.
  r[output_record::brightness(3, 1)] = 20;
  r[output_record::brightness(12, 2)] = 50;
  r[output_record::brightness(3, 3)] = 1;
  return project;
}

TEST(SequenceFiles, OutputFileIsByteExact) {
  LanguageTable texts = LanguageTable::numbered();
  texts.set(433, "Dauer ä");
  texts.set(51, "Ausgang");
  // The header holds steps, loop start and loop end. The second line holds text 433, then one
  // title per output taking part (text 51 plus the output number) in ascending order. The ä comes
  // out as the single byte 0xE4 rather than its UTF-8 pair, and decimals use the ',' passed in.
  const std::string expected =
      "3\t1\t3\t\r\n"
      "Dauer \xE4\tAusgang 3\tAusgang 12\t\r"
      "0,50 s\t40%\t0%\t\r"
      "1,00 s\t0%\t100%\t\r"
      "24,60 s\t2%\t0%\t\r";
  EXPECT_EQ(sequence_file_bytes(output_project(), SequenceKind::Output, 2, texts, ','), expected);
}

TEST(SequenceFiles, FunctionFileIsByteExact) {
  Project project = new_project();
  uint8_t* r = project.function_sequence(8);
  r[function_record::kSteps] = 2;
  r[function_record::kLoopStart] = 1;
  r[function_record::kLoopEnd] = 2;
  r[function_record::kRunMode] = 6;
  r[function_record::function(1)] = 172;
  r[function_record::on_off(1)] = 1;
  r[function_record::duration(1)] = 249;
  // Function headers add the run mode as a fourth value. Each row is function number, on/off byte
  // and raw duration byte, so step 2 shows the defaults 0, 0, 1.
  const std::string expected =
      "2\t1\t2\t6\t\r\n"
      "172\t1\t249\t\r"
      "0\t0\t1\t\r";
  EXPECT_EQ(sequence_file_bytes(project, SequenceKind::Function, 8, LanguageTable::numbered(), ','),
            expected);
}

TEST(SequenceFiles, ServoFileHoldsAllTenSteps) {
  Project project = new_project();
  // The options are step count, once, extended travel and sound while moving, and they appear in
  // the header as 2, 1, 1, 0.
  set_servo_sequence_options(project, 2, {2, true, true, false});
  project.servoSequence[0][kServo2Position] = "2,300 ms";
  project.servoSequence[0][kServo2Speed] = "25,5 s";
  std::string expected = "2\t1\t1\t0\t\r\n2,300 ms\t25,5 s\t\r";
  // All ten servo rows are written although the step count is 2; untouched rows hold the defaults
  // 1,500 ms and 0,1 s.
  for (int s = 2; s <= 10; ++s) expected += "1,500 ms\t0,1 s\t\r";
  EXPECT_EQ(sequence_file_bytes(project, SequenceKind::Servo, 2, LanguageTable::numbered(), ','),
            expected);
  // A new project's servo header starts with step count 10; substr(0, 11) covers exactly that
  // header line.
  EXPECT_EQ(
      sequence_file_bytes(new_project(), SequenceKind::Servo, 1, LanguageTable::numbered(), ',')
          .substr(0, 11),
      "10\t1\t0\t1\t\r\n");
}

// Export of sequence `index` of `from`, imported into the same sequence of `to`, exported again.
std::string round_trip(const Project& from, Project& to, SequenceKind kind, int index) {
  const LanguageTable texts = LanguageTable::numbered();
  // The file is written with ',' decimals, but both projects are then exported with '.'. Equal
  // results show the import parsed the comma decimals into the same bytes and texts.
  const std::string bytes = sequence_file_bytes(from, kind, index, texts, ',');
  std::string problem;
  EXPECT_TRUE(read_sequence_file(to, kind, index, bytes, problem)) << problem;
  EXPECT_EQ(sequence_file_bytes(to, kind, index, texts, '.'),
            sequence_file_bytes(from, kind, index, texts, '.'));
  return bytes;
}

TEST(SequenceFiles, ImportReadsWhatTheExportWrote) {
  // Every byte of the full project is set, but the headers and function numbers must be ones the
  // editors can hold for the files to read back.
  Project source = full_project();
  uint8_t* output = source.output_sequence(5);
  output[output_record::kSteps] = 20;
  output[output_record::kLoopStart] = 2;
  output[output_record::kLoopEnd] = 19;
  uint8_t* function = source.function_sequence(4);
  function[function_record::kSteps] = 20;
  function[function_record::kLoopStart] = 3;  // a looping run mode: the loop within the steps
  function[function_record::kLoopEnd] = 18;
  function[function_record::kRunMode] = 6;
  // Import clears function numbers above 172 (the 173 case below), so a larger fixture value would
  // not survive the round trip.
  for (int s = 1; s <= 20; ++s) ASSERT_LE(function[function_record::function(s)], 172);
  Project target = new_project();
  round_trip(output_project(), target, SequenceKind::Output, 2);
  // 100% in the file reads back as byte 50.
  EXPECT_EQ(target.output_sequence(2)[output_record::brightness(12, 2)], 50);
  round_trip(source, target, SequenceKind::Output, 5);
  round_trip(source, target, SequenceKind::Function, 4);
  round_trip(source, target, SequenceKind::Servo, 1);
  EXPECT_EQ(target.servoSequence[3][kServo1Position], "1,700 ms");
}

TEST(SequenceFiles, OutputImportTakesMillisecondsAndReplacesTheBoxes) {
  Project project = output_project();
  project.output_sequence(2)[output_record::kImmediateStop] = 1;
  // The file names only output 7 and has two rows. '500 ms' and '0.25 s' show that millisecond and
  // dot-decimal durations are both accepted.
  const std::string file = "2\t1\t2\t\r\nDauer\tAusgang 7\t\r500 ms\t50%\t\r0.25 s\t100%\t\r";
  std::string problem;
  ASSERT_TRUE(read_sequence_file(project, SequenceKind::Output, 2, file, problem)) << problem;
  const uint8_t* r = project.output_sequence(2);
  EXPECT_EQ(r[output_record::kSteps], 2);
  EXPECT_EQ(r[output_record::kImmediateStop], 1);  // not part of the file
  // Boxes of outputs not named in the file are cleared, while their brightness bytes stay.
  EXPECT_EQ(r[output_record::takes_part(3)], 0);
  EXPECT_EQ(r[output_record::takes_part(12)], 0);
  EXPECT_EQ(r[output_record::takes_part(7)], 1);
  EXPECT_EQ(r[output_record::duration(1)], 14);
  EXPECT_EQ(r[output_record::duration(2)], 12);  // 0.25 s: 11.5 rounds to even
  // Percent halves back into bytes: 50% is 25, 100% is 50.
  EXPECT_EQ(r[output_record::brightness(7, 1)], 25);
  EXPECT_EQ(r[output_record::brightness(7, 2)], 50);
  EXPECT_EQ(r[output_record::brightness(3, 1)], 20);  // no longer shown, kept
}

TEST(SequenceFiles, FunctionImportClearsUnknownFunctionsAndOrdersTheHeader) {
  Project project = new_project();
  // The header is 3 steps, loop 2..3, run mode 1. Functions 173 and -1 are read but stored as 0,
  // whereas -2 is refused in the malformed cases.
  const std::string file = "3\t2\t3\t1\t\r\n173\t1\t19\t\r-1\t0\t5\t\r172\t1\t249\t\r";
  std::string problem;
  ASSERT_TRUE(read_sequence_file(project, SequenceKind::Function, 1, file, problem)) << problem;
  const uint8_t* r = project.function_sequence(1);
  EXPECT_EQ(r[function_record::kRunMode], 1);
  EXPECT_EQ(r[function_record::kLoopEnd], 3);
  EXPECT_EQ(r[function_record::function(1)], 0);
  EXPECT_EQ(r[function_record::function(2)], 0);
  EXPECT_EQ(r[function_record::function(3)], 172);
  EXPECT_EQ(r[function_record::duration(3)], 249);
}

TEST(SequenceFiles, OtherLineEndsReadTheSame) {
  // CR LF endings, LF alone, and a last line with neither trailing tab nor line end all give the
  // same step.
  for (const char* file :
       {"1\t1\t1\t0\t\r\n5\t1\t19\t\r\n", "1\t1\t1\t0\t\n5\t1\t19\t\n", "1\t1\t1\t0\r\n5\t1\t19"}) {
    Project project = new_project();
    std::string problem;
    EXPECT_TRUE(read_sequence_file(project, SequenceKind::Function, 1, file, problem)) << problem;
    EXPECT_EQ(project.function_sequence(1)[function_record::function(1)], 5);
  }
}

struct Malformed {
  SequenceKind kind;
  std::string file;
  const char* problem;  // a part of the reason given
};

// Builds count servo rows, each ending in CR. The first row can be replaced, so one bad value sits
// in an otherwise valid file.
std::string servo_lines(int count, const std::string& first = "1,500 ms\t0,1 s\t") {
  std::string lines = first + "\r";
  for (int i = 1; i < count; ++i) lines += "1,500 ms\t0,1 s\t\r";
  return lines;
}

TEST(SequenceFiles, MalformedFilesAreRefusedWithoutChange) {
  const std::string header = "2\t1\t2\t\r\nDauer\tAusgang 3\t\r";
  const std::string servo = "3\t1\t0\t1\t\r\n";
  // Limits traced from these cases: output step counts run 1..36 and servo counts up to 10. Output
  // numbers in titles must be 1..16 and distinct. Durations over 24.6 s and negative or
  // non-numeric brightness are refused, as are function numbers below -1 and switch values over
  // 255. Output and function files need exactly as many rows as steps, but servo files need
  // exactly ten rows whatever their step count.
  const Malformed cases[] = {
      {SequenceKind::Output, "", "line 1: missing"},
      {SequenceKind::Output, "2\t1\t\r\n", "line 1: 2 values"},
      {SequenceKind::Output, "0\t1\t1\t\r\n", "step count 0"},
      {SequenceKind::Output, "37\t1\t1\t\r\n", "step count 37"},
      {SequenceKind::Output, "x\t1\t1\t\r\n", "\"x\" is not a whole number"},
      {SequenceKind::Output, "2\t1\t2\t\r\n", "line 2: missing"},
      {SequenceKind::Output, "2\t1\t2\t\r\nDauer\tAusgang\t\r", "names no output"},
      {SequenceKind::Output, "2\t1\t2\t\r\nDauer\tA 3\tB 3\t\r", "output 3 appears twice"},
      {SequenceKind::Output, "2\t1\t2\t\r\nDauer\tA 17\t\r", "names no output"},
      {SequenceKind::Output, header + "0,5 s\t2%\t\r", "line 4: missing"},
      {SequenceKind::Output, header + "0,5 s\t2%\t\r0,5 s\t2%\t\r0,5 s\t2%\t\r", "line 5: more"},
      {SequenceKind::Output, header + "0,5 s\t2%\t4%\t\r0,5 s\t2%\t\r", "line 3: 3 values"},
      {SequenceKind::Output, header + "abc\t2%\t\r0,5 s\t2%\t\r", "not a duration"},
      {SequenceKind::Output, header + "30 s\t2%\t\r0,5 s\t2%\t\r", "longer than"},
      {SequenceKind::Output, header + "0,5 s\tx%\t\r0,5 s\t2%\t\r", "not a brightness"},
      {SequenceKind::Output, header + "0,5 s\t-4%\t\r0,5 s\t2%\t\r", "not a brightness"},
      {SequenceKind::Function, "2\t1\t2\t\r\n", "line 1: 3 values"},
      {SequenceKind::Function, "1\t1\t1\t0\t\r\n-2\t1\t1\t\r", "function number -2"},
      {SequenceKind::Function, "1\t1\t1\t0\t\r\n5\t256\t1\t\r", "switch 256"},
      {SequenceKind::Function, "1\t1\t1\t0\t\r\n5\t1\t1.5\t\r", "not a whole number"},
      {SequenceKind::Function, "2\t1\t1\t0\t\r\n5\t1\t1\t\r", "line 3: missing"},
      {SequenceKind::Function, "1\t1\t1\t0\t\r\n5\t1\t1\t\r5\t1\t1\t\r", "line 3: more"},
      {SequenceKind::Servo, servo + servo_lines(9), "line 11: missing"},
      {SequenceKind::Servo, servo + servo_lines(11), "line 12: more"},
      {SequenceKind::Servo, "11\t1\t0\t1\t\r\n" + servo_lines(10), "step count 11"},
      {SequenceKind::Servo, "3\t2\t0\t1\t\r\n" + servo_lines(10), "once 2"},
      {SequenceKind::Servo, servo + servo_lines(10, "abc\t0,1 s\t"), "not a servo position"},
      {SequenceKind::Servo, servo + servo_lines(10, "1,5 ms\t30 s\t"), "not a servo speed"},
  };
  for (const Malformed& c : cases) {
    // Starting from the full project means any partial write would differ from before in the
    // comparisons below.
    Project project = full_project();
    const Project before = project;
    std::string problem;
    EXPECT_FALSE(read_sequence_file(project, c.kind, 2, c.file, problem)) << c.file;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem << " / " << c.problem;
    EXPECT_EQ(project.outputSequences, before.outputSequences) << c.file;
    EXPECT_EQ(project.functionSequences, before.functionSequences) << c.file;
    EXPECT_EQ(project.servoSequence, before.servoSequence) << c.file;
    EXPECT_EQ(project.cv, before.cv) << c.file;
  }
}

TEST(SequenceFiles, ImportCommandReportsARefusalThroughTheHost) {
  TestSession t;
  TempFolder folder;
  folder.write("bad.a_seq", "nonsense");
  Project project = full_project();
  const Project before = project;
  EXPECT_FALSE(
      import_sequence_file(project, t.session, SequenceKind::Output, 1, folder.file("bad.a_seq")));
  ASSERT_EQ(t.host.messages.size(), 1u);
  EXPECT_EQ(t.host.messages[0].icon, MessageIcon::Critical);
  // 'nonsense' gives one value where an output header needs three. The message text is the path, a
  // blank line, then the problem.
  EXPECT_EQ(t.host.messages[0].title, "<297>");
  EXPECT_EQ(t.host.messages[0].text, folder.file("bad.a_seq") +
                                         "\n\nline 1: 1 value where 3 belong (steps, loop "
                                         "start, loop end)");
  EXPECT_EQ(project.outputSequences, before.outputSequences);
  // A refused import does not mark the project changed.
  EXPECT_FALSE(project.changed);
}

TEST(SequenceFiles, ExportThenImportThroughTheDialogs) {
  TestSession t;
  TempFolder folder;
  t.settings.sequenceDir = "/start/";
  Project source = new_project();
  source.function_sequence(7)[function_record::function(2)] = 12;
  source.function_sequence(7)[function_record::on_off(2)] = 1;
  // The next save dialog returns this path.
  t.host.saveChoices.push_back(folder.file("one.f_seq"));
  ASSERT_TRUE(command_export_sequence(source, t.session, SequenceKind::Function, 7));
  ASSERT_EQ(t.host.dialogs.size(), 1u);
  EXPECT_EQ(t.host.dialogs[0].startFolder, "/start/");
  EXPECT_EQ(t.host.dialogs[0].defaultExtension, "f_seq");
  EXPECT_EQ(t.host.dialogs[0].filter, "<628>");
  // A successful export remembers the chosen file's folder as the next start folder.
  EXPECT_EQ(t.settings.sequenceDir, folder.path());
  EXPECT_EQ(folder.read("one.f_seq"),
            sequence_file_bytes(source, SequenceKind::Function, 7, t.texts, ','));

  Project project = new_project();
  t.host.openChoices.push_back(folder.file("one.f_seq"));
  ASSERT_TRUE(command_import_sequence(project, t.session, SequenceKind::Function, 3));
  // Importing into a different sequence number marks the project changed and yields a
  // byte-identical export.
  EXPECT_TRUE(project.changed);
  EXPECT_EQ(sequence_file_bytes(project, SequenceKind::Function, 3, t.texts, ','),
            folder.read("one.f_seq"));
  EXPECT_TRUE(t.host.messages.empty());

  t.host.saveChoices.push_back(std::nullopt);  // cancelled: nothing happens
  EXPECT_FALSE(command_export_sequence(source, t.session, SequenceKind::Servo, 1));
}

TEST(SequenceFiles, ExportReplacesAnExistingFile) {
  TestSession t;
  TempFolder folder;
  folder.write("s.s_seq",
               "old content that is longer than the new one ........................"
               "..............................................................");
  // The old file is longer, so equal bytes mean no old tail survived. The listing shows no extra
  // file is left beside it.
  ASSERT_TRUE(export_sequence_file(new_project(), t.session, SequenceKind::Servo, 1,
                                   folder.file("s.s_seq")));
  EXPECT_EQ(folder.read("s.s_seq"),
            sequence_file_bytes(new_project(), SequenceKind::Servo, 1, t.texts, ','));
  EXPECT_EQ(folder.listing(), "s.s_seq");
}

TEST(SequenceFiles, ExportIntoAReadOnlyFolderIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TestSession t;
  TempFolder folder;
  ASSERT_EQ(::mkdir(folder.file("locked").c_str(), 0555), 0);
  const std::string target = folder.file("locked/x.a_seq");
  EXPECT_FALSE(export_sequence_file(new_project(), t.session, SequenceKind::Output, 1, target));
  ASSERT_EQ(t.host.messages.size(), 1u);
  EXPECT_EQ(t.host.messages[0].title, "<275>");
  // The refusal for a read-only folder is built from texts 276 and 277 around the folder path,
  // followed by text 278.
  EXPECT_EQ(t.host.messages[0].text, "<276>" + folder.file("locked/") + "<277>\n\n<278>");
  ::chmod(folder.file("locked").c_str(), 0755);

  // A path that names the Desktop is not refused: the write is tried (and fails here).
  ASSERT_EQ(::mkdir(folder.file("Desktop").c_str(), 0555), 0);
  EXPECT_FALSE(export_sequence_file(new_project(), t.session, SequenceKind::Output, 1,
                                    folder.file("Desktop/x.a_seq")));
  ASSERT_EQ(t.host.messages.size(), 2u);
  EXPECT_EQ(t.host.messages[1].icon, MessageIcon::Critical);
  EXPECT_NE(t.host.messages[1].text.find("Error: 70"), std::string::npos);
  ::chmod(folder.file("Desktop").c_str(), 0755);
}

TEST(SequenceFiles, AFailedWriteIsReported) {
  TestSession t;
  TempFolder folder;
  EXPECT_FALSE(export_sequence_file(new_project(), t.session, SequenceKind::Output, 1,
                                    folder.file("missing/x.a_seq")));
  ASSERT_EQ(t.host.messages.size(), 1u);
  EXPECT_EQ(t.host.messages[0].icon, MessageIcon::Critical);
  EXPECT_NE(t.host.messages[0].text.find("Error: "), std::string::npos);
  // The folder is remembered only after a successful write, so it stays empty here.
  EXPECT_EQ(t.settings.sequenceDir, "");
}

TEST(SequenceFiles, KindsByName) {
  EXPECT_EQ(sequence_kind_named("output"), SequenceKind::Output);
  EXPECT_EQ(sequence_kind_named("function"), SequenceKind::Function);
  EXPECT_EQ(sequence_kind_named("servo"), SequenceKind::Servo);
  // Names are matched case-sensitively.
  EXPECT_EQ(sequence_kind_named("Servo"), std::nullopt);
  EXPECT_EQ(sequence_count(SequenceKind::Servo), 2);
  EXPECT_EQ(sequence_file_extension(SequenceKind::Output), std::string("a_seq"));
  EXPECT_EQ(sequence_file_filter_text(SequenceKind::Servo), 467);
}

}  // namespace
}  // namespace sonarik
