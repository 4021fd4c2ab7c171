// Sub-commands that write a project to an SD card, given as the folder the card is mounted at.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_program.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "link/firmware_image.h"
#include "sdcard/card_writer.h"
#include "sdcard/drive_info.h"
#include "sdcard/sound_export.h"

namespace sonarik {
namespace {

// The card root from --card; the command cannot run without one. A folder named here that does
// not exist yet is made, so a card can be prepared in any folder and copied later.
std::optional<std::string> card_root(const CliProgram& p, const char* command) {
  const std::string card = p.options.option("card");
  if (card.empty()) {
    std::cerr << command << ": --card DIR is missing\n";
    return std::nullopt;
  }
  const std::string root = with_trailing_separator(absolute_path(card));
  std::error_code error;
  std::filesystem::create_directories(root, error);
  if (error) std::cerr << command << ": " << root << ": " << error.message() << '\n';
  return root;
}

// --firmware names the image to carry; without it the program's own image, if it has one.
std::optional<std::string> firmware_bytes(const CliProgram& p) {
  const std::string path = p.options.option("firmware");
  const auto image = load_firmware_image(p.settings, path.empty() ? path : absolute_path(path));
  if (image) return image->bytes;
  if (!path.empty()) {
    std::cerr << "card: " << path << ": cannot read the firmware image\n";
    return std::nullopt;
  }
  std::cerr << "card: no firmware image; firmware.bin on the card is left as it is\n";
  return std::string();
}

bool write_card(CliProgram& p, const std::string& projectPath) {
  const auto root = card_root(p, "card");
  if (!root) return false;
  const auto firmware = firmware_bytes(p);
  if (!firmware || !load_project_with_sounds(p, projectPath, "card")) return false;
  return write_project_to_card(p.project, p.session,
                               CardTarget{*root, folder_drive_info(*root), *firmware, {}, {}});
}

bool export_sound_set(CliProgram& p, const std::string& projectPath) {
  const auto root = card_root(p, "export-sounds");
  if (!root) return false;
  if (!card_present(folder_drive_info(*root))) {
    std::cerr << "export-sounds: " << *root << ": not a folder\n";
    return false;
  }
  return load_project_with_sounds(p, projectPath, "export-sounds") &&
         export_sounds(p.project, p.session, *root).completed;
}

}  // namespace

std::vector<CliCommand> card_cli_commands() {
  return {
      {"card",
       1,
       1,
       "card PROJECT --card DIR [--firmware FILE]  write the project to the SD card at DIR",
       [](CliProgram& p, const auto& a) { return write_card(p, a[0]); },
       {"card", "firmware"}},
      {"export-sounds",
       1,
       1,
       "export-sounds PROJECT --card DIR  write the changed sounds and sounds.cfg to DIR",
       [](CliProgram& p, const auto& a) { return export_sound_set(p, a[0]); },
       {"card"}},
  };
}

}  // namespace sonarik
