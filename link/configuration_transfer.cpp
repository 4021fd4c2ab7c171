#include "link/configuration_transfer.h"

#include <filesystem>

#include "image/module_images.h"
#include "link/file_transfer.h"
#include "link/link_error.h"
#include "link/scratch_folder.h"

namespace sonarik {
namespace {

struct ConfigurationFile {
  const char* name;
  int state;
  double pauseAfter;  // the module stores the file before it takes the next command
};

constexpr ConfigurationFile kFiles[] = {
    {"config.cfg", 50, 0.03},
    {"a_seq.cfg", 51, 0.03},
    {"f_seq.cfg", 52, 0.1},
};

}  // namespace

void rs232_send_configuration(CableLink& link, Project& project) {
  rs232_send_configuration(link, project, [](Project& p, Session& s, const std::string& folder) {
    return write_module_images(p, s, folder);
  });
}

void rs232_send_configuration(CableLink& link, Project& project, const ModuleImageWriter& write) {
  Session& s = link.session;
  s.host.commit_pending_edits();
  if (project.soundsChanged) {
    // The module's sounds no longer fit the project; only the whole project may go now.
    s.host.message(MessageIcon::Critical, "", s.text(243) + "\n\n" + s.text(245));
    s.ops.transferFailed = true;
    return;
  }
  s.host.set_busy(true);
  s.host.append_status(s.text(269));
  ScratchFolder scratch;
  if (!write(project, s, scratch.path())) {
    s.ops.transferFailed = true;
    s.host.set_busy(false);
    return;
  }
  // Each file is tried even after a failed one; the outcome counts every file, so a refused
  // config.cfg is not hidden by a good f_seq.cfg after it.
  bool anyFailed = false;
  for (const ConfigurationFile& file : kFiles) {
    s.ops.progressState = file.state;
    rs232_send_file(link, scratch.file(file.name));
    anyFailed = anyFailed || s.ops.transferFailed;
    std::error_code ignored;
    std::filesystem::remove(scratch.file(file.name), ignored);
    s.host.delay(file.pauseAfter);
  }
  s.ops.transferFailed = anyFailed;
  s.host.set_busy(false);
}

bool run_cable_command(CableLink& link, const std::function<void()>& steps) {
  if (!rs232_port_open(link)) return false;
  try {
    steps();
  } catch (const LinkError& error) {
    report_link_error(link.session, error);
  }
  rs232_port_close(link);
  return !link.session.ops.transferFailed;
}

}  // namespace sonarik
