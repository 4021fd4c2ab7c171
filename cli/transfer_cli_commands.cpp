// Sub-commands that move a whole project: back from a card, and to the module over the cable.
#include <iostream>

#include "cli/cable_cli.h"
#include "cli/cli_program.h"
#include "core/project_io.h"
#include "link/configuration_transfer.h"
#include "link/firmware_image.h"
#include "sdcard/card_import.h"
#include "sdcard/project_transfer.h"

namespace sonarik {
namespace {

bool import_card(CliProgram& p, const std::string& out) {
  const std::string card = p.options.option("card");
  if (card.empty()) {
    std::cerr << "import: --card DIR names the card's root folder\n";
    return false;
  }
  const std::string target = absolute_path(out);
  const auto lock = lock_for_writing(target, "import");
  return lock && import_from_card(p.project, p.session, absolute_path(card), target);
}

bool send_project(CliProgram& p, const std::string& projectPath) {
  const std::string explicitImage = p.options.option("firmware");
  const auto image =
      load_firmware_image(p.settings, explicitImage.empty() ? "" : absolute_path(explicitImage));
  if (!explicitImage.empty() && !image) {
    std::cerr << "send: cannot read the firmware image " << explicitImage << '\n';
    return false;
  }
  if (!load_project_with_sounds(p, projectPath, "send")) return false;
  CableCli cable(p);
  if (!cable.options_valid()) return false;
  CableLink& link = cable.link();
  return run_cable_command(link, [&] {
    std::vector<int> sentSounds;
    if (rs232_send_project(link, p.project, image, &sentSounds))
      read_back_when_asked(p, link, true, sentSounds);
  });
}

}  // namespace

std::vector<CliCommand> transfer_cli_commands() {
  return {
      {"import",
       1,
       1,
       "import OUT.qtx           recreate a project from a card folder (--card DIR)",
       [](CliProgram& p, const auto& a) { return import_card(p, a[0]); },
       {"card"}},
      {"send", 1, 1,
       "send PROJECT             send sounds, configuration and firmware over the cable "
       "(--device PATH, --firmware FILE, --yes, --verify: fetch the configuration, the sound list "
       "and the sounds sent back and compare)",
       [](CliProgram& p, const auto& a) { return send_project(p, a[0]); },
       cable_options({"firmware", "verify"})},
  };
}

}  // namespace sonarik
