/*
 * Finds and reads the firmware image file and cuts its key out of it. load_firmware_image tries
 * candidate paths through read_image, which rejects an empty path, an unreadable file or an empty
 * file.
 */
#include "link/firmware_image.h"

#include "core/file_io.h"
#include "core/paths.h"

namespace sonarik {
namespace {

constexpr size_t kKeyOffset = 4;
constexpr size_t kKeyLength = 5;

#ifdef SONARIK_FIRMWARE_IMAGE
constexpr const char* kBuiltInImagePath = SONARIK_FIRMWARE_IMAGE;
#else
// An empty build-time path makes read_image return none, so the lookup moves on to the program
// folder.
constexpr const char* kBuiltInImagePath = "";
#endif

std::optional<FirmwareImage> read_image(const std::string& path) {
  FirmwareImage image{{}, path};
  if (path.empty() || !read_file_bytes(path, image.bytes) || image.bytes.empty())
    return std::nullopt;
  return image;
}

}  // namespace

std::optional<FirmwareImage> load_firmware_image(const AppSettings& settings,
                                                 const std::string& explicitPath) {
  // An explicit path that cannot be read gives none without trying the other places.
  if (!explicitPath.empty()) return read_image(explicitPath);
  if (auto image = read_image(kBuiltInImagePath)) return image;
  const std::string folder = settings.programFolder.empty()
                                 ? std::string()
                                 : with_trailing_separator(settings.programFolder);
  return read_image(folder + kFirmwareFileName);
}

std::string firmware_key(const std::string& image) {
  return image.size() >= kKeyOffset + kKeyLength ? image.substr(kKeyOffset, kKeyLength)
                                                 : std::string();
}

}  // namespace sonarik
