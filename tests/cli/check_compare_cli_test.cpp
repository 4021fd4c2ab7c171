// `check` and `compare` run as a script runs them: on the example, on a copy of it with a sound
// taken away or changed, against a card folder and against the module emulator.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fixtures/fixtures.h"
#include "tests/support/emulator_process.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A copy of the example project and its sounds, so a test may change them.
struct ExampleCopy : ::testing::Test {
  TempFolder home, folder, card;
  std::string project = folder.file("truck.qtx");

  ExampleCopy() {
    fs::copy(fs::path(SONARIK_EXAMPLE).parent_path(), folder.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  testing::ProgramRun cli(const std::string& arguments) {
    return testing::run_program(SONARIK_CLI,
                                "--home " + home.path() + " --lang English " + arguments);
  }
  // One of the example's sound files.
  std::string some_sound() {
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().extension() == ".wav") return entry.path().filename().string();
    return "";
  }
};

bool read_text(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), {});
  return in.good() || in.eof();
}
void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Files the emulator's card received, by its log.
int files_received(const std::string& log) {
  std::ifstream in(log);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.rfind("file-received ", 0) == 0;
  return count;
}

TEST_F(ExampleCopy, CheckPassesTheExampleAndNamesAMissingSound) {
  const testing::ProgramRun clean = cli("check " + project);
  EXPECT_EQ(clean.exitCode, 0) << clean.out;
  EXPECT_FALSE(has(clean.out, "Error")) << clean.out;

  const std::string sound = some_sound();
  ASSERT_FALSE(sound.empty());
  fs::remove(folder.file(sound));
  const testing::ProgramRun missing = cli("--json check " + project);
  EXPECT_EQ(missing.exitCode, 1) << missing.out;
  EXPECT_TRUE(has(missing.out, "{\"severity\":\"error\",\"message\":\"The sound file is missing: "))
      << missing.out;
  EXPECT_TRUE(has(missing.out, sound + "\",\"slot\":")) << missing.out;
}

TEST_F(ExampleCopy, SoundsListsTheFiguresAndCheckNamesAClickingLoop) {
  const testing::ProgramRun clean = cli("--json sounds " + project);
  EXPECT_EQ(clean.exitCode, 0) << clean.out;
  EXPECT_TRUE(has(clean.out, "[{\"slot\":1,\"file\":")) << clean.out;
  EXPECT_TRUE(has(clean.out, "/idle.wav\",\"volume\":100,\"measured\":true,\"seconds\":1.500,"))
      << clean.out;
  EXPECT_FALSE(has(clean.out, "\"seamClicks\":true")) << clean.out;
  EXPECT_FALSE(has(cli("check " + project).out, "loop clicks")) << clean.out;

  // The idle sound replaced by a tone cut mid-cycle: its loop clicks at every pass.
  std::string data;
  for (int i = 0; i < 44137; ++i)
    testing::put_le(data, static_cast<uint32_t>(std::lround(16000 * std::sin(i * 0.0628318))), 2);
  write_text(folder.file("idle.wav"),
             testing::wav_header(1, 44100, 16, static_cast<uint32_t>(data.size())) + data);
  const testing::ProgramRun cut = cli("--json sounds " + project);
  EXPECT_TRUE(has(cut.out, "\"loops\":true,\"seam\":")) << cut.out;
  EXPECT_TRUE(has(cut.out, "\"seamClicks\":true")) << cut.out;
  const testing::ProgramRun check = cli("check " + project);
  EXPECT_EQ(check.exitCode, 0) << check.out;
  EXPECT_TRUE(has(check.out, "Warning: Sound slot 3: The loop clicks at its seam")) << check.out;
}

TEST_F(ExampleCopy, CompareWithACardNamesTheChangedSettingAndSound) {
  ASSERT_EQ(cli("card " + project + " --card " + card.path()).exitCode, 0);
  const testing::ProgramRun same = cli("compare " + project + " --card " + card.path());
  EXPECT_EQ(same.exitCode, 0) << same.out;
  EXPECT_EQ(same.out.rfind("In sync\n", 0), 0u) << same.out;

  ASSERT_EQ(cli("set " + project + " CV213=12").exitCode, 0);
  const std::string sound = some_sound();
  ASSERT_FALSE(sound.empty());
  for (const auto& entry : fs::directory_iterator(folder.path()))
    if (entry.path().extension() == ".wav" && entry.path().filename() != sound) {
      fs::copy_file(entry.path(), folder.file(sound), fs::copy_options::overwrite_existing);
      break;
    }
  const testing::ProgramRun changed = cli("compare " + project + " --card " + card.path());
  EXPECT_EQ(changed.exitCode, 1) << changed.out;
  // The setting by its caption and as its field shows it, not as the image's byte.
  EXPECT_TRUE(has(changed.out, "(CV 213): project 12,0, module ")) << changed.out;
  EXPECT_FALSE(has(changed.out, "CV 213 (")) << changed.out;
  EXPECT_TRUE(has(changed.out, "differs (" + folder.file(sound) + ")")) << changed.out;
  EXPECT_FALSE(has(changed.out, "In sync")) << changed.out;
  // "Different" is the answer, not a failure.
  EXPECT_FALSE(has(changed.out, "error:")) << changed.out;

  const testing::ProgramRun json = cli("--json compare " + project + " --card " + card.path());
  EXPECT_TRUE(has(json.out, "{\"inSync\":false,")) << json.out;
  EXPECT_TRUE(has(json.out, "{\"kind\":\"setting\",\"number\":213,")) << json.out;
  EXPECT_TRUE(has(json.out, "\"setting\":\"CV 213\",\"projectValue\":\"12,0\",")) << json.out;
}

// A new project names no driving sound: a card write says so and goes on. The console calls that
// a note; "error:" is kept for what fails.
TEST_F(ExampleCopy, ANoticeThatStopsNothingIsNoError) {
  const std::string fresh = folder.file("fresh.qtx");
  ASSERT_EQ(cli("new " + fresh).exitCode, 0);
  const testing::ProgramRun run = cli("card " + fresh + " --card " + card.path());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(has(run.out, "note: Driving sound incomplete: ")) << run.out;
  EXPECT_FALSE(has(run.out, "error:")) << run.out;
}

TEST_F(ExampleCopy, CompareFailsWithoutATarget) {
  EXPECT_EQ(cli("compare " + project).exitCode, 2);
  EXPECT_EQ(cli("compare " + folder.file("none.qtx") + " --card " + card.path()).exitCode, 2);
}

// A cable that fails is no difference: the command fails with the reason and gives no verdict;
// a file the module answers it lacks (here: every file) is still a difference.
TEST_F(ExampleCopy, CompareTellsACableFaultFromAMissingFile) {
  struct Case {
    const char* fault;
    int exitCode;
    const char* said;
  };
  for (const Case& c : {Case{"wrong-reply:0x07", 2, "could not be read: "},
                        Case{"missing-file:config.cfg", 1, "config.cfg: missing"}}) {
    testing::EmulatorProcess emulator({"--no-wire-time", "--fault", c.fault});
    const std::string device = " --device " + emulator.device() + " --baud 1500000";
    const testing::ProgramRun run = cli("compare " + project + device);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.fault << run.out;
    EXPECT_TRUE(has(run.out, c.said)) << c.fault << run.out;
    EXPECT_FALSE(has(run.out, "In sync")) << c.fault << run.out;
  }
}

TEST_F(ExampleCopy, CompareOverTheCableReadsOnly) {
  const std::string log = home.file("emulator.log");
  testing::EmulatorProcess emulator({"--no-wire-time", "--log", log});
  const std::string device = " --device " + emulator.device() + " --baud 1500000";
  ASSERT_EQ(cli("send " + project + device).exitCode, 0);
  const int sent = files_received(log);
  const testing::ProgramRun same = cli("compare " + project + device);
  EXPECT_EQ(same.exitCode, 0) << same.out;
  EXPECT_TRUE(has(same.out, "In sync")) << same.out;

  // A raw sound damaged on the module's card: its list line still agrees, the raw file tells.
  std::string raw;
  for (const auto& entry : fs::directory_iterator(emulator.card()))
    if (entry.path().extension() == ".raw") raw = entry.path().string();
  ASSERT_FALSE(raw.empty());
  std::string bytes;
  ASSERT_TRUE(read_text(raw, bytes));
  bytes[bytes.size() / 2] ^= 0x55;
  write_text(raw, bytes);
  const int slot = std::stoi(fs::path(raw).stem().string());
  EXPECT_EQ(cli("compare " + project + device).exitCode, 0) << "the list alone agrees";
  const testing::ProgramRun rawToo = cli("compare " + project + device + " --raw-sounds");
  EXPECT_EQ(rawToo.exitCode, 1) << rawToo.out;
  EXPECT_TRUE(has(rawToo.out, "Sound slot " + std::to_string(slot) + ": differs")) << rawToo.out;

  ASSERT_EQ(cli("set " + project + " CV213=12").exitCode, 0);
  // A sound changed in the project, and a slot only the module's sound list holds.
  const std::string sound = some_sound();
  ASSERT_FALSE(sound.empty());
  fs::last_write_time(folder.file(sound),
                      fs::last_write_time(folder.file(sound)) + std::chrono::hours(1));
  std::string list;
  ASSERT_TRUE(read_text(emulator.card() + "sounds.cfg", list));
  const size_t last = list.rfind("\r\n", list.size() - 3);
  list = list.substr(0, last + 2) + "01.01.2026 10:00:00 4410 100\r\n";
  write_text(emulator.card() + "sounds.cfg", list);

  const testing::ProgramRun changed = cli("compare " + project + device);
  EXPECT_EQ(changed.exitCode, 1) << changed.out;
  EXPECT_TRUE(has(changed.out, "(CV 213): project 12,0, module ")) << changed.out;
  EXPECT_TRUE(has(changed.out, ": differs (" + folder.file(sound) + ")")) << changed.out;
  EXPECT_TRUE(has(changed.out, "Sound slot 163: extra on the card or module")) << changed.out;
  EXPECT_EQ(files_received(log), sent) << "nothing is written to the module";
  EXPECT_EQ(emulator.stop(), 0);
}

}  // namespace
}  // namespace sonarik
