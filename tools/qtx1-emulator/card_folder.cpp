#include "tools/qtx1-emulator/card_folder.h"

#include <filesystem>

#include "core/atomic_file.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/text.h"

namespace sonarik::emulator {
namespace fs = std::filesystem;

CardFolder::CardFolder(std::string folder) : folder_(with_trailing_separator(folder)) {
  fs::create_directories(folder_);
}

std::string CardFolder::card_name(std::string_view wireName) {
  std::string name = file_name_part(wireName);
  if (name == "." || name == "..") return {};
  return name;
}

std::optional<std::string> CardFolder::entry_named(std::string_view cardName) const {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    std::string name = entry.path().filename().string();
    if (iequals(name, cardName) && entry.is_regular_file(error)) return name;
  }
  return std::nullopt;
}

std::optional<std::string> CardFolder::read(std::string_view cardName) const {
  auto entry = entry_named(cardName);
  std::string bytes;
  if (!entry || !read_file_bytes(folder_ + *entry, bytes)) return std::nullopt;
  return bytes;
}

std::error_code CardFolder::store(std::string_view cardName, std::string_view bytes) const {
  auto entry = entry_named(cardName);
  std::error_code error = write_file_atomically(folder_ + std::string(cardName), bytes);
  if (!error && entry && *entry != cardName) fs::remove(folder_ + *entry, error);
  return error;
}

}  // namespace sonarik::emulator
