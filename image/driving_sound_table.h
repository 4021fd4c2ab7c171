// The driving-sound table: for each of the 256 throttle positions the driving stage sound the
// module plays and its playback speed, with the stage boundaries and the neutral band.
#pragma once

#include <vector>

#include "core/project.h"
#include "core/session.h"
#include "image/image_bytes.h"

namespace sonarik {

// The number of driving stages the model uses (the larger of the two directions' counts). A
// count that is no number throws ConversionFailed.
int used_stage_count(const CvSettings& settings);
// The sound slot that holds a driving stage's (1-based) sound.
int driving_stage_slot(int stage);
// The used driving stages whose sound slot is empty.
std::vector<int> stages_without_sound(const Project& project);

// Writes CV 16..23, 44..46 and 1536..2047. Boundaries of stages beyond the stage counts are reset
// in the project's settings (while `loading` is set, so the project is not marked changed). A
// stage without its sound is reported through the Host and does not stop the table. A boundary,
// neutral or speed setting that is no number, or a boundary that does not fit its byte, throws
// ConversionFailed.
void fahrsoundtabelle(Project& project, Session& session, CvStore& store);

}  // namespace sonarik
