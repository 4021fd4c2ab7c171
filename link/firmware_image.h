// The module firmware the program carries. It comes from the module's maker; the program only
// passes it on unchanged and reads its key.
#pragma once

#include <optional>
#include <string>

#include "core/app_settings.h"

namespace sonarik {

inline constexpr const char* kFirmwareFileName = "firmware.bin";

struct FirmwareImage {
  std::string bytes;
  std::string origin;  // the file it was read from
};

// The image named on the command line when given, else the one named at build time, else
// firmware.bin in the program folder. None when no such file can be read.
std::optional<FirmwareImage> load_firmware_image(const AppSettings& settings,
                                                 const std::string& explicitPath = {});

// Bytes 4 to 8 of the image; empty when the image is too short to hold them.
std::string firmware_key(const std::string& image);

}  // namespace sonarik
