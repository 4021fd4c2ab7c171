// Hostile and unlucky input through sonarik-cli: no user file is replaced or emptied without a
// question, and every failure says why and exits non-zero.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/fixtures/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::TempFolder;

ProgramRun cli(const TempFolder& home, const std::string& arguments) {
  return testing::run_program(SONARIK_CLI,
                              "--home " + home.path() + " --decimal-mark , " + arguments);
}

// A project file naming the given sounds by slot.
std::string project_text(const std::vector<std::pair<int, std::string>>& sounds) {
  std::string text = "[SOUNDMODUL]\r\nVERSION=QTX-1 Sonarik V1.40a\r\n";
  for (const auto& [slot, name] : sounds) {
    char section[16];
    std::snprintf(section, sizeof section, "[SOUND%03d]", slot);
    text += std::string(section) + "\r\nFILENAME=" + name + "\r\nVOLUME=50\r\n";
  }
  return text;
}

const std::string kWav = testing::make_wav(1, 22050, 16, 400);
const std::string kOtherWav = testing::make_wav(1, 44100, 16, 1600);

void make_folder(const TempFolder& w, const std::string& name) {
  fs::create_directories(w.file(name));
}

// A sparse file: its size costs no disk space.
void sparse_file(const std::string& path, const std::string& head, off_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(head.data(), 1, head.size(), file);
  std::fclose(file);
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

std::string wav_header_claiming(uint32_t dataBytes, int rate, int bits) {
  std::string h = testing::make_wav(1, rate, bits, 0);
  for (int i = 0; i < 4; ++i) {
    h[4 + i] = static_cast<char>(((dataBytes + 36) >> (8 * i)) & 0xFF);
    h[40 + i] = static_cast<char>((dataBytes >> (8 * i)) & 0xFF);
  }
  return h;
}

bool mentions(const ProgramRun& run, const std::string& part) {
  return run.out.find(part) != std::string::npos;
}

struct Row {
  const char* what;
  std::function<void(const TempFolder&)> check;
};

const Row kRows[] = {
    {"an import writes beside the user's files, never over them",
     [](const TempFolder& w) {
       make_folder(w, "P");
       w.write("P/horn.wav", kWav);
       w.write("P/other.qtx", "mine");
       w.write("P/truck.qtx", project_text({{1, "horn.wav"}}));
       ProgramRun card = cli(w, "card " + w.file("P/truck.qtx") + " --card " + w.file("C"));
       ASSERT_EQ(card.exitCode, 0) << card.out;
       // The backup names a second slot "other.qtx", as a foreign card might.
       w.write("C/projekt.bak", project_text({{1, "horn.wav"}, {2, "other.qtx"}}));
       const ProgramRun import =
           cli(w, "import --card " + w.file("C") + " " + w.file("P/from-card.qtx"));
       ASSERT_EQ(import.exitCode, 0) << import.out;
       EXPECT_EQ(w.read("P/horn.wav"), kWav);
       EXPECT_EQ(w.read("P/other.qtx"), "mine");
       EXPECT_TRUE(w.exists("P/horn-2.wav"));
       const ProgramRun again =
           cli(w, "import --card " + w.file("C") + " " + w.file("P/from-card.qtx"));
       EXPECT_EQ(again.exitCode, 1);
       EXPECT_TRUE(mentions(again, "question:")) << again.out;
     }},
    {"probing a folder leaves the user's test.tst and sonarik.tst alone",
     [](const TempFolder& w) {
       w.write("test.tst", "keep");
       make_folder(w, "C");
       w.write("C/sonarik.tst", "keep");
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       ASSERT_EQ(cli(w, "card " + w.file("p.qtx") + " --card " + w.file("C")).exitCode, 0);
       EXPECT_EQ(w.read("test.tst"), "keep");
       EXPECT_EQ(w.read("C/sonarik.tst"), "keep");
     }},
    {"sounds of one name from two folders keep their own samples",
     [](const TempFolder& w) {
       make_folder(w, "a");
       make_folder(w, "b");
       make_folder(w, "out");
       w.write("a/horn.wav", kWav);
       w.write("b/horn.wav", kOtherWav);
       w.write("out/horn.wav", "the user's own");
       w.write("p.qtx", project_text({{1, w.file("a/horn.wav")}, {2, w.file("b/horn.wav")}}));
       const ProgramRun save =
           cli(w, "--yes resave " + w.file("p.qtx") + " " + w.file("out/q.qtx"));
       ASSERT_EQ(save.exitCode, 0) << save.out;
       EXPECT_EQ(w.read("out/horn.wav"), "the user's own");
       EXPECT_EQ(w.read("out/horn-2.wav"), kWav);
       EXPECT_EQ(w.read("out/horn-3.wav"), kOtherWav);
       const ProgramRun card = cli(w, "card " + w.file("p.qtx") + " --card " + w.file("C"));
       ASSERT_EQ(card.exitCode, 0) << card.out;
       EXPECT_EQ(w.read("C/backup/horn.wav"), kWav);
       EXPECT_EQ(w.read("C/backup/horn-2.wav"), kOtherWav);
       // The card's backup names both slots "horn.wav": each still gets its own file.
       make_folder(w, "in");
       ASSERT_EQ(cli(w, "import --card " + w.file("C") + " " + w.file("in/r.qtx")).exitCode, 0);
       EXPECT_TRUE(w.exists("in/horn.wav"));
       EXPECT_TRUE(w.exists("in/horn-2.wav"));
       EXPECT_NE(w.read("in/horn.wav").size(), w.read("in/horn-2.wav").size());
     }},
    {"a command about sequences keeps the name of a sound that is missing",
     [](const TempFolder& w) {
       w.write("p.qtx", project_text({{3, "idle.wav"}}));
       w.write("in.f_seq", "1\t1\t1\t0\t\r\n0\t0\t1\t\r");
       const ProgramRun run = cli(
           w, "seq import " + w.file("p.qtx") + " --kind function --index 1 " + w.file("in.f_seq"));
       ASSERT_EQ(run.exitCode, 0) << run.out;
       EXPECT_TRUE(mentions(run, "idle.wav"));
       EXPECT_NE(w.read("p.qtx").find("FILENAME=idle.wav"), std::string::npos);
     }},
    {"an unusable WAV spoils no later slot, and the card write fails",
     [](const TempFolder& w) {
       w.write("fast.wav", testing::make_wav(1, 48000, 16, 100));
       w.write("good.wav", kWav);
       w.write("p.qtx", project_text({{1, "fast.wav"}, {2, "good.wav"}}));
       const ProgramRun dump = cli(w, "dump " + w.file("p.qtx"));
       EXPECT_TRUE(mentions(dump, "\"sampleCount\":400")) << dump.out;
       const ProgramRun card = cli(w, "card " + w.file("p.qtx") + " --card " + w.file("C"));
       EXPECT_EQ(card.exitCode, 1);
       EXPECT_TRUE(mentions(card, "fast.wav")) << card.out;
       EXPECT_FALSE(w.exists("C/sounds.cfg"));
     }},
    {"reads are bounded: devices, pipes and huge files are refused at once",
     [](const TempFolder& w) {
       ASSERT_EQ(::mkfifo(w.file("fifo").c_str(), 0600), 0);
       sparse_file(w.file("huge.qtx"), "[SOUNDMODUL]\r\nVERSION=QTX-1 V1.40\r\n", off_t{1} << 30);
       for (const std::string& arguments :
            {std::string("explain /dev/zero"), "explain " + w.file("fifo"),
             "dump " + w.file("huge.qtx"),
             "diagnose --device /dev/null --record " + w.file("fifo")}) {
         const ProgramRun run = cli(w, arguments);
         EXPECT_EQ(run.exitCode, 1) << arguments;
         EXPECT_FALSE(run.out.empty()) << arguments;
       }
     }},
    {"a sample count beyond 32 bits is counted, and fills the card",
     [](const TempFolder& w) {
       sparse_file(w.file("long.wav"), wav_header_claiming(1'140'000'000, 22050, 8),
                   44 + 1'140'000'000);
       w.write("p.qtx", project_text({{1, "long.wav"}}));
       const ProgramRun dump = cli(w, "dump " + w.file("p.qtx"));
       EXPECT_FALSE(mentions(dump, ":-")) << dump.out;
       EXPECT_TRUE(mentions(dump, "long.wav")) << "the card-size check names it";
       EXPECT_EQ(cli(w, "card " + w.file("p.qtx") + " --card " + w.file("C")).exitCode, 1);
     }},
    {"only the file's own extension makes an old file",
     [](const TempFolder& w) {
       make_folder(w, "backup.plw.old");
       w.write("backup.plw.old/truck.qtx", project_text({}));
       w.write("truck.qtx", project_text({}));
       const ProgramRun inside = cli(w, "dump " + w.file("backup.plw.old/truck.qtx"));
       const ProgramRun plain = cli(w, "dump " + w.file("truck.qtx"));
       ASSERT_EQ(inside.exitCode, 0) << inside.out;
       EXPECT_TRUE(mentions(inside, "backup.plw.old/truck.qtx"));
       EXPECT_EQ(inside.out.substr(inside.out.find("\"slots\"")),
                 plain.out.substr(plain.out.find("\"slots\"")));
     }},
    {"temporaries a killed save left are removed by the next save",
     [](const TempFolder& w) {
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       w.write(".p.qtx.sonarik-Ab12Cd", "complete but never renamed");
       w.write(".p.qtx.keep", "a user's file");
       ASSERT_EQ(cli(w, "resave " + w.file("p.qtx") + " " + w.file("p.qtx")).exitCode, 0);
       EXPECT_FALSE(w.exists(".p.qtx.sonarik-Ab12Cd"));
       EXPECT_TRUE(w.exists(".p.qtx.keep"));
     }},
    {"seq import refuses values that do not fit, with the line",
     [](const TempFolder& w) {
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       const std::string many(400, '9');
       for (const auto& [kind, file, line] :
            {std::tuple<std::string, std::string, std::string>{
                 "output", "1\t1\t1\t\r\nT\tA01\t\r\n" + many + " s\t50%\t\r", "line 3"},
             {"output", "1\t1\t1\t\r\nT\tA01\t\r\n0,5 s\t" + many + "%\t\r", "line 3"},
             {"output", "1\t1\t1\t\r\nT\tA01\t\r\n0,5 s\t-1%\t\r", "line 3"},
             {"output", "2\t1\t9\t\r\nT\tA01\t\r\n0,5 s\t50%\t\r0,5 s\t50%\t\r", "line 1"},
             {"function", "1\t7\t1\t2\t\r\n0\t0\t1\t\r", "line 1"}}) {
         w.write("in.seq", file);
         const ProgramRun run = cli(w, "seq import " + w.file("p.qtx") + " --kind " + kind +
                                           " --index 1 " + w.file("in.seq"));
         EXPECT_EQ(run.exitCode, 1) << file;
         EXPECT_TRUE(mentions(run, line)) << run.out;
       }
     }},
    {"convert-folder asks before replacing a project and refuses a missing root",
     [](const TempFolder& w) {
       w.write("a.plw", "[SOUNDMODUL]\r\nVERSION=PLW-RC-2 V1.30\r\n");
       w.write("a.qtx", "edited since");
       const ProgramRun run = cli(w, "convert-folder " + w.path());
       EXPECT_EQ(w.read("a.qtx"), "edited since");
       EXPECT_TRUE(mentions(run, "question:")) << run.out;
       ASSERT_EQ(cli(w, "--yes convert-folder " + w.path()).exitCode, 0);
       EXPECT_NE(w.read("a.qtx"), "edited since");
       const ProgramRun missing = cli(w, "convert-folder " + w.file("missing"));
       EXPECT_EQ(missing.exitCode, 1);
       EXPECT_TRUE(mentions(missing, "not a folder")) << missing.out;
     }},
    {"nothing is replaced without a question",
     [](const TempFolder& w) {
       w.write("p.qtx", "mine");
       const ProgramRun run = cli(w, "new " + w.file("p.qtx"));
       EXPECT_EQ(run.exitCode, 1);
       EXPECT_EQ(w.read("p.qtx"), "mine");
       EXPECT_TRUE(mentions(run, "question:")) << run.out;
       EXPECT_EQ(cli(w, "--yes new " + w.file("p.qtx")).exitCode, 0);
       EXPECT_NE(w.read("p.qtx"), "mine");
       // Saving to a link writes what it points to; the link stays.
       fs::create_symlink(w.file("p.qtx"), w.file("link.qtx"));
       ASSERT_EQ(cli(w, "resave " + w.file("p.qtx") + " " + w.file("link.qtx")).exitCode, 0);
       EXPECT_TRUE(fs::is_symlink(w.file("link.qtx")));
       w.write("rec.bin", "mine");
       EXPECT_EQ(cli(w, "diagnose --device /dev/null --record " + w.file("rec.bin")).exitCode, 1);
       EXPECT_EQ(w.read("rec.bin"), "mine");
     }},
    {"a missing folder is named as missing, and failures say why",
     [](const TempFolder& w) {
       const ProgramRun run = cli(w, "new " + w.file("missing/p.qtx"));
       EXPECT_EQ(run.exitCode, 1);
       EXPECT_TRUE(mentions(run, "Error: 53")) << run.out;
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       ASSERT_EQ(cli(w, "card " + w.file("p.qtx") + " --card " + w.file("C")).exitCode, 0);
       const ProgramRun import =
           cli(w, "import --card " + w.file("C") + " " + w.file("missing/r.qtx"));
       EXPECT_EQ(import.exitCode, 1);
       EXPECT_TRUE(mentions(import, "Error: 53")) << import.out;
       w.write("tiny.bin", "abc");
       const ProgramRun firmware = cli(w, "firmware --image " + w.file("tiny.bin"));
       EXPECT_EQ(firmware.exitCode, 1);
       EXPECT_TRUE(mentions(firmware, "tiny.bin")) << firmware.out;
       const ProgramRun foreign = cli(w, "identify --device /dev/ptmx");
       EXPECT_EQ(foreign.exitCode, 1);
       EXPECT_FALSE(foreign.out.empty());
     }},
    {"an option the command does not know stops it before it touches anything",
     [](const TempFolder& w) {
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       const std::string before = w.read("p.qtx");
       for (const std::string& arguments :
            {"set " + w.file("p.qtx") + " --output " + w.file("copy.qtx") + " CV10=8",
             "set " + w.file("p.qtx") + " --tarce 1 CV10=8",
             "check " + w.file("p.qtx") + " --jsno 1",
             "dump " + w.file("p.qtx") + " --out " + w.file("copy.qtx")}) {
         const ProgramRun run = cli(w, arguments);
         EXPECT_EQ(run.exitCode, 2) << arguments;
         EXPECT_TRUE(mentions(run, "does not take --")) << run.out;
         EXPECT_TRUE(mentions(run, "usage: sonarik-cli ")) << run.out;
       }
       EXPECT_EQ(w.read("p.qtx"), before);
       EXPECT_FALSE(w.exists("copy.qtx"));
     }},
    {"a save replaces no device, pipe, loop of links or write-protected file",
     [](const TempFolder& w) {
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       ASSERT_EQ(::mkfifo(w.file("fifo").c_str(), 0600), 0);
       fs::create_symlink(w.file("loop-b"), w.file("loop-a"));
       fs::create_symlink(w.file("loop-a"), w.file("loop-b"));
       for (const char* target : {"fifo", "loop-a"}) {
         const ProgramRun run =
             cli(w, "set " + w.file("p.qtx") + " --out " + w.file(target) + " CV10=8");
         EXPECT_EQ(run.exitCode, 1) << target;
         EXPECT_FALSE(run.out.empty()) << target;
       }
       EXPECT_TRUE(fs::is_fifo(w.file("fifo")));
       EXPECT_TRUE(fs::is_symlink(w.file("loop-a")));
       // No write bit: refused for its owner, and for root too.
       const std::string before = w.read("p.qtx");
       fs::permissions(w.file("p.qtx"), fs::perms::owner_read | fs::perms::group_read);
       const ProgramRun run = cli(w, "set " + w.file("p.qtx") + " CV10=8");
       EXPECT_EQ(run.exitCode, 1);
       EXPECT_TRUE(mentions(run, "Error: 70")) << run.out;
       EXPECT_EQ(w.read("p.qtx"), before);
     }},
    {"an output that is the command's own input is refused",
     [](const TempFolder& w) {
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       w.write("drive.sim", "0 throttle 0\n");
       const std::string project = w.read("p.qtx");
       fs::create_symlink(w.file("p.qtx"), w.file("link.qtx"));
       for (const std::string& arguments :
            {"print " + w.file("p.qtx") + " --pdf " + w.file("link.qtx"),
             "seq export " + w.file("p.qtx") + " --kind output --index 1 " + w.file("p.qtx"),
             "simulate " + w.file("p.qtx") + " --script " + w.file("drive.sim") + " --out " +
                 w.file("p.qtx"),
             "simulate " + w.file("p.qtx") + " --script " + w.file("drive.sim") + " --out " +
                 w.file("drive.sim")}) {
         const ProgramRun run = cli(w, arguments);
         EXPECT_EQ(run.exitCode, 1) << arguments;
         EXPECT_TRUE(mentions(run, "own input")) << run.out;
       }
       EXPECT_EQ(w.read("p.qtx"), project);
       EXPECT_EQ(w.read("drive.sim"), "0 throttle 0\n");
     }},
    {"set refuses what the project file would not give back as it was",
     [](const TempFolder& w) {
       w.write("short.wav", wav_header_claiming(8000, 22050, 16) + std::string(100, '\0'));
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       const std::string before = w.read("p.qtx");
       for (const std::string& setting : {"SOUND001.DESCRIPTION=" + std::string(300, 'x'),
                                          std::string("SOUND001.DESCRIPTION=日本語🚂"),
                                          std::string("'SOUND001.DESCRIPTION=\"quoted\"'"),
                                          std::string("'SOUND001.DESCRIPTION= x'"),
                                          "SOUND001.FILENAME=" + w.file("short.wav")}) {
         const ProgramRun run = cli(w, "set " + w.file("p.qtx") + " " + setting);
         EXPECT_EQ(run.exitCode, 1) << setting;
         EXPECT_FALSE(run.out.empty()) << setting;
       }
       EXPECT_EQ(w.read("p.qtx"), before);
       // A value another program wrote too long is cut by the load: a save says so.
       w.write("long.qtx",
               project_text({}) + "[SOUND002]\r\nBESCHREIBUNG=" + std::string(400, 'z') + "\r\n");
       const ProgramRun cut = cli(w, "set " + w.file("long.qtx") + " CV10=8");
       EXPECT_TRUE(mentions(cut, "[SOUND002] BESCHREIBUNG is longer")) << cut.out;
       // What the file keeps is kept exactly, Windows-1252 letters and the longest value too.
       const std::string longest = "Grüße " + std::string(293, 'y');
       for (const std::string& value : {std::string("Hupe (groß)"), longest}) {
         ASSERT_EQ(
             cli(w, "set " + w.file("p.qtx") + " 'SOUND001.DESCRIPTION=" + value + "'").exitCode,
             0);
         EXPECT_EQ(cli(w, "get " + w.file("p.qtx") + " SOUND001.DESCRIPTION").out, value + "\n");
       }
     }},
    {"two set of one project at once both land",
     [](const TempFolder& w) {
       for (int pair = 0; pair < 6; ++pair) {
         ASSERT_EQ(cli(w, "--yes new " + w.file("r.qtx")).exitCode, 0);
         ProgramRun first{}, second{};
         std::thread a([&] { first = cli(w, "set " + w.file("r.qtx") + " CV10=7"); });
         std::thread b([&] { second = cli(w, "set " + w.file("r.qtx") + " CV12=6"); });
         a.join();
         b.join();
         ASSERT_EQ(first.exitCode, 0) << first.out;
         ASSERT_EQ(second.exitCode, 0) << second.out;
         const ProgramRun both = cli(w, "get " + w.file("r.qtx") + " CV10 CV12");
         EXPECT_EQ(both.out, "CV10=7\nCV12=6\n") << "pair " << pair;
       }
       EXPECT_FALSE(w.exists(".r.qtx.sonarik-lock"));
     }},
    {"simulate and convert-sound refuse pipes and oversized scripts at once",
     [](const TempFolder& w) {
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       ASSERT_EQ(::mkfifo(w.file("fifo").c_str(), 0600), 0);
       sparse_file(w.file("huge.sim"), "0 throttle 0\n", off_t{1} << 24);
       make_folder(w, "out");
       for (const std::string& arguments :
            {"simulate " + w.file("p.qtx") + " --script " + w.file("fifo") + " --out " +
                 w.file("o.wav"),
             "simulate " + w.file("p.qtx") + " --script /dev/zero --out " + w.file("o.wav"),
             "simulate " + w.file("p.qtx") + " --script " + w.file("huge.sim") + " --out " +
                 w.file("o.wav"),
             "convert-sound " + w.file("fifo") + " --out-dir " + w.file("out")}) {
         const ProgramRun run = cli(w, arguments);
         EXPECT_EQ(run.exitCode, 1) << arguments;
         EXPECT_FALSE(run.out.empty()) << arguments;
       }
       EXPECT_FALSE(w.exists("o.wav"));
     }},
    {"a converted sound is readable as the umask allows, like every written file",
     [](const TempFolder& w) {
       w.write("fast.wav", testing::make_wav(1, 48000, 16, 4800));
       make_folder(w, "out");
       ASSERT_EQ(
           cli(w, "convert-sound " + w.file("fast.wav") + " --out-dir " + w.file("out")).exitCode,
           0);
       const mode_t mask = ::umask(022);
       ::umask(mask);
       for (const auto& entry : fs::directory_iterator(w.file("out")))
         EXPECT_EQ(static_cast<mode_t>(fs::status(entry).permissions()), 0666 & ~mask)
             << entry.path();
     }},
    {"a card folder is asked the format question at its 100th write",
     [](const TempFolder& w) {
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       make_folder(w, "C");
       w.write("C/defrag.cfg", "100\r\n");
       const ProgramRun no = cli(w, "card " + w.file("p.qtx") + " --card " + w.file("C"));
       ASSERT_EQ(no.exitCode, 0) << no.out;
       EXPECT_TRUE(mentions(no, "question:")) << no.out;
       EXPECT_EQ(w.read("C/defrag.cfg"), "51\r\n");
       w.write("C/defrag.cfg", "100\r\n");
       const ProgramRun yes = cli(w, "--yes card " + w.file("p.qtx") + " --card " + w.file("C"));
       ASSERT_EQ(yes.exitCode, 0) << yes.out;
       EXPECT_TRUE(mentions(yes, w.file("C"))) << "the folder cannot be formatted: " << yes.out;
       EXPECT_EQ(w.read("C/defrag.cfg"), "1\r\n");
     }},
    {"compare with a card folder that is not there fails instead of listing differences",
     [](const TempFolder& w) {
       ASSERT_EQ(cli(w, "new " + w.file("p.qtx")).exitCode, 0);
       const ProgramRun run = cli(w, "compare " + w.file("p.qtx") + " --card " + w.file("gone"));
       EXPECT_EQ(run.exitCode, 2) << run.out;
       EXPECT_TRUE(mentions(run, w.file("gone"))) << run.out;
     }},
};

TEST(NothingLost, HostileAndUnluckyInput) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TempFolder w;
    row.check(w);
  }
}

}  // namespace
}  // namespace sonarik
