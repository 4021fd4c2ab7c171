// The bytes of the cable protocol: command frames, the file header, the identification reply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonarik {

enum class Command : uint8_t {
  Identify = 0x01,
  Diagnosis = 0x02,
  DiagnosisTest = 0x03,
  RemoteMode = 0x04,
  SwitchFunction = 0x05,
  ReceiveFile = 0x06,
  SendFile = 0x07,
  InstallFirmware = 0x08,
  ResetThrottle = 0x11,
};

inline constexpr int kReplyFrameSize = 256;
inline constexpr int kFileHeaderSize = 18;
inline constexpr size_t kHeaderNameLimit = 12;
inline constexpr int kIdentificationSize = 14;
inline constexpr std::string_view kModuleName = "QTX-1";

// 0xAA, the command code and its two parameters.
std::string command_frame(Command command, uint8_t parameter1 = 0, uint8_t parameter2 = 0);

// The 18-byte header: speed code, length big-endian, name, zero fill. Empty when the name does
// not fit.
std::optional<std::string> file_header(uint8_t baudCode, uint32_t length, std::string_view name);

// True when a reply begins with the code of the command it answers.
bool reply_is(std::string_view reply, Command command);

// What came back for a command frame: its reply in time, nothing in time, or another reply.
enum class FrameReply { Answered, TimedOut, Wrong };
FrameReply judge_reply(std::string_view reply, Command command);

// The byte at `position` of a received text, or -1 beyond its end.
int reply_byte(std::string_view reply, size_t position);
// Bytes 1 to 4 of a fetch header reply: the file length.
uint32_t announced_length(std::string_view reply);

// Bytes 7 to 12 of the identification reply (shorter when the reply is).
std::string module_version_text(std::string_view reply);
// Byte 8 followed by bytes 10 to 13; empty when the reply is too short to hold it.
std::string module_firmware_key(std::string_view reply);

// Files whose data phase runs at the chosen speed: sound files and the project backup.
bool travels_at_chosen_speed(std::string_view fileName);

}  // namespace sonarik
