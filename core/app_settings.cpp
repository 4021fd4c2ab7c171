#include "core/app_settings.h"

#include <limits>
#include <string_view>

#include "core/ini_file.h"
#include "core/paths.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr const char* kFileName = "soundmodul.ini";
// The system call read into a buffer of 255 characters, the last one the terminating NUL.
constexpr size_t kValueLimit = 254;
constexpr double kDefaultCardSize = 1'000'000'000;
constexpr int32_t kDefaultBaudRate = 1'500'000;

// Old files stored the language as its position in the first language menu.
constexpr std::string_view kOldLanguageNames[] = {"Deutsch", "English", "Francais", "Dansk"};

std::string read(const IniFile& ini, std::string_view section, std::string_view key) {
  std::string value = ini.value(section, key, kValueLimit);
  return value.substr(0, value.find('\0'));
}

// The integer value of a text, or `fallback` when it does not fit the field.
template <typename Int>
Int read_integer(const IniFile& ini, std::string_view section, std::string_view key,
                 Int fallback = 0) {
  long long value = round_half_even(number_rule(read(ini, section, key)));
  if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
    return fallback;
  return static_cast<Int>(value);
}

std::string read_folder(const IniFile& ini, std::string_view section, const std::string& fallback) {
  std::string value = read(ini, section, "PATH");
  return value.empty() ? fallback : value;
}

// A stored last project without a drive part, not a network path and (here) not rooted is a
// name relative to the program folder.
std::string read_last_file(const IniFile& ini, const std::string& programFolder) {
  std::string value = read(ini, "FILES", "LASTFILE");
  bool relative = !value.empty() && value.find(":\\", 1) == std::string::npos &&
                  value.find("\\\\") == std::string::npos && value.front() != '/';
  if (!relative) return value;
  return programFolder.empty() ? value : with_trailing_separator(programFolder) + value;
}

std::string read_language(const IniFile& ini) {
  std::string value = read(ini, "SETTINGS", "LANGUAGE");
  for (size_t i = 0; i < std::size(kOldLanguageNames); ++i)
    if (value == std::to_string(i)) return std::string(kOldLanguageNames[i]);
  return value;
}

std::string recent_key(int i) {
  return "RECENT_" + std::to_string(i + 1);
}
std::string function_key(int n) {
  return "FUNCTION_" + std::to_string(n);
}

bool write_key(const AppSettings& settings, std::string_view section, std::string_view key,
               const std::string& value) {
  return write_profile_string(settings.file_path(), section, key, value);
}

}  // namespace

std::string AppSettings::file_path() const {
  return programFolder.empty() ? std::string(kFileName)
                               : with_trailing_separator(programFolder) + kFileName;
}

void load_settings(AppSettings& settings) {
  IniFile ini;
  ini.load(settings.file_path());  // a missing or unreadable file reads as empty: the defaults

  settings.lastFile = read_last_file(ini, settings.programFolder);
  for (int i = 0; i < kRecentFileCount; ++i)
    settings.recentFiles[i] = read(ini, "FILES", recent_key(i));
  settings.projectDir = read_folder(ini, "PROJECT", settings.programFolder);
  settings.soundDir = read_folder(ini, "SOUND", settings.programFolder);
  settings.sequenceDir = read_folder(ini, "SEQUENCE", settings.projectDir);
  settings.language = read_language(ini);
  settings.soundPreview = read_integer<long long>(ini, "SETTINGS", "SOUND-PREVIEW") != 0;
  settings.sdDrive = read(ini, "SD-CARD", "DRIVE");
  settings.sdCardSize = number_rule(read(ini, "SD-CARD", "SIZE"));
  if (settings.sdCardSize == 0) settings.sdCardSize = kDefaultCardSize;
  settings.autoUpdateCheck = read_integer<long long>(ini, "UPDATES", "MODE") == 0;
  settings.serialPortIndex = read_integer<uint8_t>(ini, "RS232", "PORT");
  settings.serialDevice = read(ini, "RS232", "DEVICE");
  settings.baudRate = read_integer<int32_t>(ini, "RS232", "BAUDRATE", kDefaultBaudRate);
  if (settings.baudRate == 0) settings.baudRate = kDefaultBaudRate;
  // The remote trigger window shows these; they are read with the rest of the file.
  for (int n = 1; n <= 3; ++n)
    settings.remoteFunctions[n - 1] = read_integer<int16_t>(ini, "RS232", function_key(n));
  settings.convertFolder = read(ini, "CONVERT", "FOLDER");
  settings.convertRate = read_integer<int32_t>(ini, "CONVERT", "RATE", 44100);
  settings.convertBits = read_integer<int32_t>(ini, "CONVERT", "BITS", 16);
  settings.convertMono = read_integer<long long>(ini, "CONVERT", "MONO") != 0;
}

void save_settings(const AppSettings& settings) {
  IniFile ini;
  if (!ini.load(settings.file_path())) return;
  ini.set("RS232", "BAUDRATE", std::to_string(settings.baudRate));
  ini.set("FILES", "LASTFILE", settings.lastFile);
  ini.set("PROJECT", "PATH", settings.projectDir);
  ini.set("SEQUENCE", "PATH", settings.sequenceDir);
  ini.set("SOUND", "PATH", settings.soundDir);
  ini.set("SETTINGS", "LANGUAGE", settings.language);
  ini.set("SD-CARD", "DRIVE", settings.sdDrive);
  ini.set("SD-CARD", "SIZE", format_number(settings.sdCardSize));
  ini.set("UPDATES", "MODE", settings.autoUpdateCheck ? "0" : "1");
  ini.set("SETTINGS", "SOUND-PREVIEW", settings.soundPreview ? "1" : "0");
  for (int i = 0; i < kRecentFileCount; ++i)
    ini.set("FILES", recent_key(i), settings.recentFiles[i]);
  ini.save();  // a settings write that fails is not reported
}

bool update_recent_files(AppSettings& settings, const std::string& filePath) {
  const std::string path = filePath;  // may be one of the entries that are about to move
  auto& recent = settings.recentFiles;
  if (recent[0] == path) return false;
  int found = kRecentFileCount - 1;  // not in the list: the last entry drops out
  for (int k = 1; k < kRecentFileCount; ++k)
    if (recent[k] == path) {
      found = k;
      break;
    }
  for (int k = found; k > 0; --k) recent[k] = std::move(recent[k - 1]);
  recent[0] = path;
  save_settings(settings);
  load_settings(settings);
  return true;
}

void write_serial_port_index(const AppSettings& settings) {
  write_key(settings, "RS232", "PORT", std::to_string(settings.serialPortIndex));
  write_key(settings, "RS232", "DEVICE", settings.serialDevice);
}

void write_baud_rate(const AppSettings& settings) {
  write_key(settings, "RS232", "BAUDRATE", std::to_string(settings.baudRate));
}

void write_remote_function(const AppSettings& settings, int n) {
  if (n < 1 || n > 3) return;
  write_key(settings, "RS232", function_key(n), std::to_string(settings.remoteFunctions[n - 1]));
}

}  // namespace sonarik
