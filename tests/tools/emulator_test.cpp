// The module emulator seen from the program's side of its pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/emulator_process.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/cable_steps.h"
#include "tests/tools/serial_terminal.h"

namespace sonarik::testing {
namespace {

std::string pattern_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

std::vector<std::string> with_fast_wire(std::vector<std::string> args) {
  args.insert(args.begin(), "--no-wire-time");
  return args;
}

// An emulator and the program's port on it.
struct Session {
  explicit Session(std::vector<std::string> args = {}, bool wireTime = false)
      : emulator(wireTime ? std::move(args) : with_fast_wire(std::move(args))),
        port(emulator.device()) {}
  EmulatorProcess emulator;
  SerialTerminal port;
};

void expect_waiting_for_commands(SerialTerminal& port) {
  std::string reply = reset_exchange(port);
  ASSERT_EQ(reply.size(), kFrameReplySize);
  EXPECT_EQ(reply[0], '\x11');
}

struct IdentCase {
  std::vector<std::string> args;
  std::string reply;
};

class Identification : public ::testing::TestWithParam<IdentCase> {};

TEST_P(Identification, AnswersWithVersionAndKey) {
  Session session(GetParam().args);
  std::string reply = transact(session.port, command_frame(0x01), GetParam().reply.size());
  EXPECT_EQ(reply, GetParam().reply);
  EXPECT_EQ(session.emulator.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Emulator, Identification,
    ::testing::Values(
        // Version text at 7..12, key at 8 and 10..13: here they agree where they overlap.
        IdentCase{{"--version", "V1.40a", "--firmware-key", "140a7"},
                  std::string("\x01QTX-1 V1.40a7", 14)},
        // Without options the version and the key agree.
        IdentCase{{}, std::string("\x01QTX-1 V1.40a1", 14)},
        IdentCase{{"--ident", "HELLO"}, "HELLO"}));

TEST(Emulator, SentFileLandsOnTheCardAndComesBack) {
  Session session;
  const std::string data = pattern_bytes(5000);
  SendSteps sent = send_file(session.port, "sound.cfg", data);
  ASSERT_EQ(sent.commandReply.size(), kFrameReplySize);
  EXPECT_EQ(sent.commandReply[0], '\x06');
  EXPECT_EQ(sent.headerReply, "\x01");
  EXPECT_EQ(sent.blocks, (std::vector<std::size_t>{2048, 2048, 904}));
  EXPECT_EQ(sent.acks.size(), 3u);
  EXPECT_EQ(session.port.waiting(), 0u);

  std::ifstream stored(session.emulator.card() + "sound.cfg", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), data);

  FetchSteps fetched = fetch_file(session.port, "SOUND.CFG");
  EXPECT_EQ(fetched.commandReply[0], '\x07');
  EXPECT_EQ(fetched.headerReply[0], '\x01');
  EXPECT_EQ(announced_length(fetched.headerReply), 5000u);
  EXPECT_EQ(fetched.data, data);
  EXPECT_EQ(session.emulator.stop(), 0);
}

struct FetchCase {
  std::size_t size;
  std::vector<std::size_t> blocks;
};

class FetchBlocks : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchBlocks, ComeIn512ByteBlocksAfterEachAcknowledgement) {
  TempFolder card;
  card.write("sounds.cfg", pattern_bytes(GetParam().size));
  Session session({"--card", card.path()});
  FetchSteps fetched = fetch_file(session.port, "sounds.cfg");
  EXPECT_EQ(announced_length(fetched.headerReply), GetParam().size);
  EXPECT_EQ(fetched.blocks, GetParam().blocks);
  EXPECT_EQ(fetched.data, pattern_bytes(GetParam().size));
  expect_waiting_for_commands(session.port);
  EXPECT_EQ(session.emulator.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Emulator, FetchBlocks,
                         ::testing::Values(FetchCase{1300, {512, 512, 276}}, FetchCase{512, {512}},
                                           FetchCase{0, {}}));

class MissingFile : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(MissingFile, IsAnsweredAsNotFound) {
  TempFolder card;
  card.write("present.cfg", "abc");
  std::vector<std::string> args = GetParam();
  args.insert(args.end(), {"--card", card.path()});
  Session session(args);
  FetchSteps fetched = fetch_file(session.port, GetParam().empty() ? "absent.cfg" : "present.cfg");
  EXPECT_EQ(fetched.headerReply, std::string(5, '\0'));
  expect_waiting_for_commands(session.port);
  EXPECT_EQ(session.emulator.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Emulator, MissingFile,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--fault",
                                                                    "missing-file:PRESENT.CFG"}));

// Each fault shows as the program would meet it, and the module then waits for the next
// command again.
struct FaultCase {
  std::string name;
  std::string fault;
  std::function<void(SerialTerminal&)> meet;
};

class Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Fault, ShowsAndLeavesTheModuleReady) {
  TempFolder card;
  card.write("a_seq.cfg", pattern_bytes(1300));
  Session session({"--card", card.path(), "--fault", GetParam().fault});
  GetParam().meet(session.port);
  expect_waiting_for_commands(session.port);
  EXPECT_EQ(session.emulator.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Emulator, Fault,
    ::testing::Values(FaultCase{"NoReply", "no-reply:0x01:once",
                                [](SerialTerminal& port) {
                                  port.write(command_frame(0x01));
                                  // Only the second identification is answered.
                                  EXPECT_EQ(transact(port, command_frame(0x01), 14)[0], '\x01');
                                }},
                      FaultCase{"WrongReply", "wrong-reply:0x06",
                                [](SerialTerminal& port) {
                                  std::string reply = transact(port, command_frame(0x06));
                                  ASSERT_EQ(reply.size(), kFrameReplySize);
                                  EXPECT_NE(reply[0], '\x06');
                                }},
                      FaultCase{"ShortReply", "short-reply:0x07",
                                [](SerialTerminal& port) {
                                  // One byte short; the reset reply that follows would be off by
                                  // one otherwise.
                                  std::string reply =
                                      transact(port, command_frame(0x07), kFrameReplySize - 1);
                                  EXPECT_EQ(reply[0], '\x07');
                                }},
                      FaultCase{"RefusedHeader", "refuse-header",
                                [](SerialTerminal& port) {
                                  EXPECT_EQ(send_file(port, "config.cfg", "x").headerReply,
                                            std::string(1, '\0'));
                                }},
                      FaultCase{"LostAcknowledgement", "lose-ack:2",
                                [](SerialTerminal& port) {
                                  SendSteps sent = send_file(port, "big.raw", pattern_bytes(5000),
                                                             103, 115200, 1);
                                  EXPECT_EQ(sent.acks.size(), 1u);
                                }},
                      FaultCase{"NoFetchHeaderReply", "no-header-reply:0x07",
                                [](SerialTerminal& port) {
                                  transact(port, command_frame(0x07));
                                  port.write(file_header(103, 0, "a_seq.cfg"));
                                }},
                      FaultCase{"LostBlock", "lose-block:2",
                                [](SerialTerminal& port) {
                                  EXPECT_EQ(fetch_file(port, "a_seq.cfg", 1).blocks,
                                            std::vector<std::size_t>{512});
                                }},
                      FaultCase{"CorruptedReadback", "corrupt-readback:a_seq.cfg",
                                [](SerialTerminal& port) {
                                  std::string copy = fetch_file(port, "a_seq.cfg").data;
                                  std::string original = pattern_bytes(1300);
                                  ASSERT_EQ(copy.size(), original.size());
                                  int differences = 0;
                                  for (std::size_t i = 0; i < copy.size(); ++i)
                                    differences += copy[i] != original[i] ? 1 : 0;
                                  EXPECT_EQ(differences, 1);
                                }}),
    [](const auto& info) { return info.param.name; });

// What the program does wrong ends the emulator with exit code 3.
struct ViolationCase {
  std::string name;
  std::function<void(SerialTerminal&)> act;
  int exitCode;
};

class Violation : public ::testing::TestWithParam<ViolationCase> {};

TEST_P(Violation, SetsTheExitCode) {
  Session session;
  GetParam().act(session.port);
  expect_waiting_for_commands(session.port);
  EXPECT_EQ(session.emulator.stop(), GetParam().exitCode);
}

constexpr int kCode600000 = 19;

INSTANTIATE_TEST_SUITE_P(
    Emulator, Violation,
    ::testing::Values(
        ViolationCase{"SoundAtAnnouncedSpeed",
                      [](SerialTerminal& port) {
                        SendSteps sent =
                            send_file(port, "horn.raw", pattern_bytes(3000), kCode600000, 600000);
                        EXPECT_EQ(sent.acks.size(), 2u);
                      },
                      0},
        ViolationCase{"SoundAtFrameSpeed",
                      [](SerialTerminal& port) {
                        SendSteps sent =
                            send_file(port, "horn.raw", pattern_bytes(3000), kCode600000, 115200);
                        EXPECT_EQ(sent.acks.size(), 2u);
                      },
                      3},
        ViolationCase{"FrameAtDataSpeed",
                      [](SerialTerminal& port) {
                        port.set_speed(600000);
                        transact(port, command_frame(0x01), 14);
                        port.set_speed(115200);
                      },
                      3},
        ViolationCase{
            "ConfigurationWithSoundSpeedCode",
            [](SerialTerminal& port) { send_file(port, "config.cfg", "x", kCode600000, 600000); },
            3},
        ViolationCase{"ResetWithoutPrefix",
                      [](SerialTerminal& port) { transact(port, command_frame(0x11)); }, 3},
        ViolationCase{"UnknownCommand",
                      [](SerialTerminal& port) { port.write(command_frame(0x42)); }, 3}),
    [](const auto& info) { return info.param.name; });

TEST(Emulator, NamesFromTheWireStayInsideTheCard) {
  TempFolder outer;
  const std::string card = outer.file("card");
  Session session({"--card", card});
  for (const char* name : {"../up.cfg", "..\\up2.cfg"})
    EXPECT_EQ(send_file(session.port, name, "data").acks, "\x01");
  EXPECT_EQ(outer.listing(), "card");
  EXPECT_TRUE(outer.exists("card/up.cfg"));
  EXPECT_TRUE(outer.exists("card/up2.cfg"));
  EXPECT_EQ(session.emulator.stop(), 3);
}

struct CommandCase {
  std::string frame;
  std::uint8_t code;
  std::string logLine;
};

class Command : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Command, IsAnsweredWithItsCodeAndLogged) {
  TempFolder folder;
  Session session({"--log", folder.file("emulator.log")});
  std::string reply = transact(session.port, GetParam().frame);
  ASSERT_EQ(reply.size(), kFrameReplySize);
  EXPECT_EQ(static_cast<std::uint8_t>(reply[0]), GetParam().code);
  EXPECT_NE(folder.read("emulator.log").find(GetParam().logLine + "\n"), std::string::npos);
  EXPECT_EQ(session.emulator.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Emulator, Command,
    ::testing::Values(CommandCase{command_frame(0x04, 1), 0x04, "remote-mode on"},
                      CommandCase{command_frame(0x05, 66, 1), 0x05, "function 66 on"},
                      CommandCase{command_frame(0x05, 66, 0), 0x05, "function 66 off"},
                      CommandCase{std::string(1, '\0') + command_frame(0x11), 0x11,
                                  "throttle-reset"}));

TEST(Emulator, DiagnosisFramesReplayARecordingInALoop) {
  TempFolder folder;
  std::string recording = std::string(256, 'a') + std::string(256, 'b') + "tail";
  folder.write("drive.dat", recording);
  Session session({"--diagnosis", folder.file("drive.dat")});
  for (char record : {'a', 'b', 'a'}) {
    std::string frame = transact(session.port, command_frame(0x03, 2));
    EXPECT_EQ(frame, '\x03' + std::string(255, record));
  }
  EXPECT_EQ(session.emulator.stop(), 0);
}

TEST(Emulator, SynthesizedDiagnosisFramesCarryTheFirmwareAndTheTestStep) {
  Session session({"--version", "V2.31b"});
  std::string frame = transact(session.port, command_frame(0x03, 1));
  ASSERT_EQ(frame.size(), kFrameReplySize);
  EXPECT_EQ(frame.substr(0, 5),
            "\x03"
            "231b");
  // Test step 1 switches outputs 1 and 2 (offsets 78 and 79) and no other.
  EXPECT_EQ(frame.substr(78, 16), std::string("\x01\x01") + std::string(14, '\0'));
  EXPECT_EQ(session.emulator.stop(), 0);
}

TEST(Emulator, InstallingFirmwareAdoptsTheKeyOfTheImage) {
  Session session;
  send_file(session.port, "firmware.tmp", "HDR!15000 and the rest of the image");
  transact(session.port, command_frame(0x08), 0);
  std::string reply = transact(session.port, command_frame(0x01), 14);
  ASSERT_EQ(reply.size(), 14u);
  EXPECT_EQ(std::string({reply[8], reply[10], reply[11], reply[12], reply[13]}), "15000");
  EXPECT_EQ(session.emulator.stop(), 0);
}

// The emulator spends 10 bit times per byte at the speed the port is set to: a transfer can
// never end sooner than the line allows.
class WireTime : public ::testing::TestWithParam<unsigned> {};

TEST_P(WireTime, DataPhaseTakesTheLineTime) {
  Session session({}, true);
  const std::string data = pattern_bytes(3000);
  auto start = std::chrono::steady_clock::now();
  SendSteps sent =
      send_file(session.port, "wire.raw", data, 12'000'000 / GetParam() - 1, GetParam());
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(sent.acks.size(), 2u);
  EXPECT_GE(elapsed.count(), data.size() * 10.0 / GetParam());
  EXPECT_EQ(session.emulator.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Emulator, WireTime, ::testing::Values(115200u, 600000u));

TEST(Emulator, HelpListsTheOptions) {
  std::FILE* help = ::popen(SONARIK_EMULATOR " --help", "r");
  ASSERT_NE(help, nullptr);
  std::string text;
  char chunk[512];
  while (std::size_t count = std::fread(chunk, 1, sizeof chunk, help)) text.append(chunk, count);
  EXPECT_EQ(::pclose(help), 0);
  for (const char* option :
       {"--card", "--version", "--firmware-key", "--ident", "--diagnosis", "--fault",
        "--no-wire-time", "--log", "no-reply:CMD", "wrong-reply:CMD", "short-reply:CMD",
        "refuse-header", "lose-ack:K", "missing-file:NAME", "corrupt-readback:NAME"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace sonarik::testing
