// The maintenance batches of the extras menu: each runs over a root folder and its direct
// subfolders and returns the number of files it processed.
#pragma once

#include <string>

#include "core/session.h"

namespace sonarik {

// Every .plw project converted to a .qtx project beside it; an existing .qtx is only replaced
// after a Yes.
int convert_plw_files(Session& session, const std::string& root);
// Umlauts spelled out in the sound file names of every project and in the WAV files' names.
int convert_umlaut_names(Session& session, const std::string& root);
// The standard assignment of functions and outputs written into every project.
int write_standard_assignment(Session& session, const std::string& root);

}  // namespace sonarik
