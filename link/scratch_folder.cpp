#include "link/scratch_folder.h"

#include <filesystem>
#include <random>

#include "core/paths.h"
#include "link/link_error.h"

namespace sonarik {

ScratchFolder::ScratchFolder() {
  std::random_device random;
  std::error_code error;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string candidate = temp_folder() + "sonarik-link-" + std::to_string(random());
    // create_directory is false for an existing entry: a name someone else holds is never used.
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
      path_ = with_trailing_separator(candidate);
      return;
    }
  }
  throw file_access_error(error ? error : std::make_error_code(std::errc::file_exists),
                          temp_folder());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace sonarik
