#include "core/language_menu.h"

#include <filesystem>
#include <system_error>

namespace sonarik {
namespace fs = std::filesystem;

std::vector<std::string> language_menu_names(const std::string& folder) {
  std::vector<std::string> names = {"Deutsch", "English"};
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (path.extension() != ".lang") continue;
    const std::string name = path.stem().string();
    if (!name.empty() && name != "Deutsch" && name != "English") names.push_back(name);
  }
  return names;
}

}  // namespace sonarik
