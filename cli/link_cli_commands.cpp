// Sub-commands that talk to the module over the data cable.
#include <iostream>

#include "cli/cable_cli.h"
#include "cli/cli_program.h"
#include "core/atomic_file.h"
#include "core/file_failure.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "link/configuration_transfer.h"
#include "link/file_transfer.h"
#include "link/firmware_update.h"
#include "link/protocol.h"
#include "link/reset_throttle.h"
#include "link/scratch_folder.h"

namespace sonarik {
namespace {

bool list_ports(CliProgram& p) {
  CableCli cable(p);
  std::cout << "0  " << p.session.text(579) << '\n';
  for (const PortEntry& e : cable.directory().present())
    std::cout << e.number << "  " << e.device
              << (e.description.empty() ? "" : "  (" + e.description + ")") << '\n';
  if (!cable.link().device.empty()) std::cout << "device  " << cable.link().device << '\n';
  return true;
}

bool identify(CliProgram& p) {
  return with_cable(p, [](CableLink& link) {
    std::cout << "QTX-1 " << module_version_text(link.identification) << " on "
              << link.chosen_device();
    const std::string key = module_firmware_key(link.identification);
    if (!key.empty()) std::cout << ", firmware key " << key;
    std::cout << '\n';
  });
}

bool fetch_file(CliProgram& p, const std::string& name, const std::string& out) {
  return with_cable(p, [&](CableLink& link) {
    ScratchFolder scratch;
    const std::string fetched = scratch.file(file_name_part(name));
    rs232_fetch_file(link, fetched);
    if (link.session.ops.transferFailed) return;
    std::string bytes;
    std::error_code error = read_file_bytes(fetched, bytes)
                                ? write_file_atomically(absolute_path(out), bytes)
                                : std::make_error_code(std::errc::io_error);
    if (error) {
      link.session.ops.transferFailed = true;
      report_file_failure(link.session, error);
    }
  });
}

bool send_configuration(CliProgram& p, const std::string& projectPath) {
  if (!load_project(p.project, p.session, absolute_path(projectPath))) return false;
  return with_cable(p, [&](CableLink& link) {
    rs232_send_configuration(link, p.project);
    read_back_when_asked(p, link, false);
  });
}

bool update_firmware(CliProgram& p) {
  const std::string explicitImage = p.options.option("image");
  const auto image =
      load_firmware_image(p.settings, explicitImage.empty() ? "" : absolute_path(explicitImage));
  if (!explicitImage.empty() && !image) {
    std::cerr << "firmware: cannot read the image " << explicitImage << '\n';
    return false;
  }
  if (!explicitImage.empty() && firmware_key(image->bytes).empty()) {
    std::cerr << "firmware: " << explicitImage << ": not a firmware image\n";
    return false;
  }
  // Declined, skipped or failed: the module does not run the image's firmware, so the command
  // did not do what it was asked.
  bool current = false;
  if (!with_cable(p, [&](CableLink& link) { current = rs232_firmware_update(link, image); }))
    return false;
  if (!current) std::cerr << "firmware: the firmware was not updated\n";
  return current;
}

bool reset_throttle(CliProgram& p) {
  CableCli cable(p);
  if (!cable.options_valid()) return false;
  reset_throttle_setup(cable.link());
  return !p.session.ops.transferFailed;
}

}  // namespace

std::vector<CliCommand> link_cli_commands() {
  return {
      {"ports", 0, 0, "ports                    list the serial ports by number",
       [](CliProgram& p, const auto&) { return list_ports(p); }},
      {"identify", 0, 0,
       "identify                 open the port and show the module's version (--device PATH | "
       "--port N)",
       [](CliProgram& p, const auto&) { return identify(p); }, cable_options()},
      {"send-file", 1, 1, "send-file FILE           send a file to the module's card (--baud N)",
       [](CliProgram& p, const auto& a) {
         const std::string path = absolute_path(a[0]);
         return with_cable(p, [&](CableLink& link) { rs232_send_file(link, path); });
       },
       cable_options()},
      {"fetch-file", 2, 2, "fetch-file NAME OUT      fetch the file NAME from the module's card",
       [](CliProgram& p, const auto& a) { return fetch_file(p, a[0], a[1]); }, cable_options()},
      {"send-config", 1, 1,
       "send-config PROJECT      send config.cfg, a_seq.cfg and f_seq.cfg over the cable "
       "(--verify: fetch them back and compare)",
       [](CliProgram& p, const auto& a) { return send_configuration(p, a[0]); },
       cable_options({"verify"})},
      {"firmware", 0, 0,
       "firmware                 update the module's firmware when it differs (--image FILE, "
       "--yes)",
       [](CliProgram& p, const auto&) { return update_firmware(p); }, cable_options({"image"})},
      {"reset-throttle", 0, 0, "reset-throttle           reset the throttle channel set-up",
       [](CliProgram& p, const auto&) { return reset_throttle(p); }, cable_options()},
  };
}

}  // namespace sonarik
