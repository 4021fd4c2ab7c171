// The SD command: everything the module needs, written to its card in one go.
#pragma once

#include <string>

#include "core/project.h"
#include "core/session.h"
#include "sdcard/card_writes.h"
#include "sdcard/drive_info.h"

namespace sonarik {

inline constexpr const char* kCardProjectName = "projekt.bak";

struct CardTarget {
  std::string root;      // the card's root folder
  DriveInfo drive;       // what the drive poll found there
  std::string firmware;  // the firmware image to carry onto the card; empty: leave it alone
  CardFormatter format;  // empty when the card cannot be formatted from here
  // Asks for the drive again after a format, which may have mounted it elsewhere; empty: the
  // drive stays as given.
  DriveProbe probe;
};

// Writes the project to the card. True when every step succeeded; a failed step has been
// reported and sets ops.transferFailed.
bool write_project_to_card(Project& project, Session& session, const CardTarget& card);

}  // namespace sonarik
