// The folder that stands in for the module's SD card. Names come from the wire, so each is first
// reduced to its name part: nothing is ever read or written outside the folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace sonarik::emulator {

class CardFolder {
 public:
  // Creates the folder when it is missing; throws std::filesystem::filesystem_error when it
  // cannot.
  explicit CardFolder(std::string folder);

  const std::string& path() const { return folder_; }

  // The name part of a name from the wire; empty when nothing usable is left ("", ".", "..").
  static std::string card_name(std::string_view wireName);

  // The file's bytes, the name looked up without regard to case as on a FAT card; nullopt when
  // the card does not have it.
  std::optional<std::string> read(std::string_view cardName) const;
  // Stores the file whole (readers never see half a file), replacing one whose name differs
  // only in case.
  std::error_code store(std::string_view cardName, std::string_view bytes) const;

 private:
  // The name of the entry that matches without regard to case.
  std::optional<std::string> entry_named(std::string_view cardName) const;

  std::string folder_;
};

}  // namespace sonarik::emulator
