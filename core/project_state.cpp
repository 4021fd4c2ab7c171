#include "core/project_state.h"

#include "core/paths.h"
#include "core/version.h"

namespace sonarik {

std::string window_caption(const Project& project) {
  if (project.filePath.empty()) return std::string(kVersionText);
  return file_name_part(project.filePath) + " - " + std::string(kVersionText);
}

void adopt_file_path(Project& project, Host& host, const std::string& path) {
  project.filePath = path;
  project.projectFolder = folder_part(path);
  host.set_caption(window_caption(project));
  host.set_project_folder_label(project.projectFolder);
  host.refresh_project_view();
}

void mark_changed(Project& project, Session& session) {
  project.changed = true;
  if (!project.loading)
    session.host.set_status(session.text(233) + session.text(234) + session.text(235) +
                            session.text(236));
}

}  // namespace sonarik
