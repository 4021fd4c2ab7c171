// Carrying one file between the PC and the module.
#pragma once

#include <string>

#include "link/cable_link.h"

namespace sonarik {

// Sends the PC file at `path` under its name. The port must be open. TransferFailed tells the
// outcome; a protocol failure has been reported. A file that cannot be read or described and a
// speed the port refuses raise LinkError for the caller.
void rs232_send_file(CableLink& link, const std::string& path);

// The state of a fetch whose file the module does not have (it refused the header).
inline constexpr int kStateFileMissingOnModule = 507;

enum class MissingFile { Report, Expected };

// Asks the module for the file named like the name part of `path` and stores it at `path`,
// replacing an older one (which is removed first). A failed fetch leaves no file at `path`.
// Same conventions as the send; with MissingFile::Expected a file the module does not have ends
// the fetch with TransferFailed and state kStateFileMissingOnModule, but without a message.
void rs232_fetch_file(CableLink& link, const std::string& path,
                      MissingFile missing = MissingFile::Report);

}  // namespace sonarik
