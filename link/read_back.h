// Checking what was sent by fetching it back: the cable protocol has no checksum, so a corrupted
// byte would otherwise go unnoticed.
#pragma once

#include <string>
#include <vector>

#include "link/cable_link.h"

namespace sonarik {

struct SentFile {
  std::string name;   // as the module knows it
  std::string bytes;  // what was sent
};

// The port must be open. Fetches every file back from the module and compares it with what was
// sent; a file that differs or cannot be fetched is reported and sets TransferFailed. True when
// every file came back identical.
bool rs232_read_back(CableLink& link, const std::vector<SentFile>& files);

}  // namespace sonarik
