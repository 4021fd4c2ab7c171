#include "link/read_back.h"

#include "core/file_io.h"
#include "link/file_transfer.h"
#include "link/scratch_folder.h"

namespace sonarik {

bool rs232_read_back(CableLink& link, const std::vector<SentFile>& files) {
  Session& s = link.session;
  ScratchFolder scratch;
  bool allSame = true;
  for (const SentFile& file : files) {
    const std::string path = scratch.file(file.name);
    rs232_fetch_file(link, path);
    // A failed fetch has been reported by the transfer itself.
    if (s.ops.transferFailed) {
      allSame = false;
      continue;
    }
    std::string fetched;
    if (!read_file_bytes(path, fetched) || fetched != file.bytes) {
      s.host.message(MessageIcon::Critical, "", s.text(1102) + "\n" + file.name);
      allSame = false;
    }
  }
  s.ops.transferFailed = !allSame;
  if (allSame) s.host.set_status(s.text(1103));
  return allSame;
}

}  // namespace sonarik
