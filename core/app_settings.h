// The program's own settings (soundmodul.ini in the program folder), not the project's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sonarik {

inline constexpr int kRecentFileCount = 8;

struct AppSettings {
  std::string programFolder;  // where soundmodul.ini and the language files live
  // The folder the program is installed in when it is not the user's own (a system folder such
  // as /usr/bin); projects are never saved or imported below it. Not stored in the file.
  std::string installFolder;

  std::string lastFile;
  std::array<std::string, kRecentFileCount> recentFiles;
  std::string projectDir;
  std::string soundDir;
  std::string sequenceDir;
  std::string language;
  bool soundPreview = false;
  std::string sdDrive;  // off Windows: the card's mount folder
  double sdCardSize = 1'000'000'000;
  bool autoUpdateCheck = true;
  uint8_t serialPortIndex = 0;
  // RS232/DEVICE: a device path that wins over the port number (a pseudo-terminal, a device
  // outside the numbered list). Written with the port number when the user chooses a port.
  std::string serialDevice;
  int32_t baudRate = 1'500'000;
  std::array<int16_t, 3> remoteFunctions{};  // entries 1..3 at index 0..2
  // CONVERT: how a sound the module cannot play is converted when chosen, and where the
  // converted file goes (empty: beside the original). Read only; the user sets them in the file.
  std::string convertFolder;
  int32_t convertRate = 44100;
  int32_t convertBits = 16;
  bool convertMono = false;

  std::string file_path() const;  // programFolder + "soundmodul.ini"
};

// Reads every key in the documented order; a missing file or key gives the defaults.
void load_settings(AppSettings& settings);
// Writes the keys that the end of the run writes; other sections, keys and lines of the file
// stay. Errors are ignored, as for every settings write.
void save_settings(const AppSettings& settings);
// Moves `filePath` to the top of the recent list; when anything changed, saves and rereads.
// Returns true when the list changed.
bool update_recent_files(AppSettings& settings, const std::string& filePath);
// Immediate writes of single keys.
void write_serial_port_index(const AppSettings& settings);  // RS232/PORT and RS232/DEVICE
void write_baud_rate(const AppSettings& settings);
void write_remote_function(const AppSettings& settings, int n /*1..3*/);

}  // namespace sonarik
