// The one way a failed file step inside a long operation is reported to the user.
#pragma once

#include <string>
#include <system_error>

#include "core/session.h"

namespace sonarik {

// The error number shown to the user: the classic numbers users of the module's tools know
// (70 permission denied, 53 file not found, 61 disk full, 76 path not found, 75 other access).
int user_error_number(const std::error_code& error);

// "State: n", "Error: e", the system's text; for a write-protected target the hint texts
// 449, 450 and 451 follow after an empty line.
std::string file_failure_text(const Session& session, int state, const std::error_code& error);

// Shows that text in a critical box without title.
void report_file_failure(Session& session, const std::error_code& error);

// A folder chosen for writing that cannot take the file (read-only, protected, the module's own
// card reader): the one warning every command that writes into a chosen folder shows.
void warn_folder_refused(Session& session, const std::string& folder);

}  // namespace sonarik
