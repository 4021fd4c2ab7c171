// The configuration image config.cfg: every byte the module reads, built from the project just
// before each export.
#pragma once

#include <optional>
#include <string>

#include "core/project.h"
#include "core/session.h"
#include "image/image_bytes.h"

namespace sonarik {

// Why a build stopped: the build step (ProgressState) it had reached, the error number the user
// sees, and the byte whose setting did not fit.
struct ImageBuildFailure {
  int progressState = 0;
  int errorNumber = 0;
  int cv = 0;
};

// Asks the editors to commit what they show, then builds the whole image from the settings, the
// sound slots and the servo sequences. The driving-sound table may reset the boundaries of unused
// stages in the settings and may report a stage without a sound; nothing else in the project
// changes. On failure `session.ops.progressState` holds the failing step and `store` must not be
// written anywhere.
std::optional<ImageBuildFailure> build_config_image(Project& project, Session& session,
                                                    CvStore& store);

// "State: n", "Error: e" and what went wrong, for the failure message of an export.
std::string image_failure_text(const ImageBuildFailure& failure);

}  // namespace sonarik
