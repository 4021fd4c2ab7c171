#include "link/cable_file_reader.h"

#include "core/file_io.h"
#include "core/paths.h"
#include "core/read_failure.h"
#include "link/file_transfer.h"

namespace sonarik {

std::function<std::optional<std::string>(const std::string&)> cable_file_reader(
    CableLink& link, const ScratchFolder& scratch, int& fetched) {
  return [&link, &scratch, &fetched](const std::string& name) -> std::optional<std::string> {
    const std::string path = scratch.file(file_name_part(name));
    rs232_fetch_file(link, path, MissingFile::Expected);
    const bool failed = link.session.ops.transferFailed;
    link.session.ops.transferFailed = false;
    if (failed && link.session.ops.progressState == kStateFileMissingOnModule) return std::nullopt;
    std::string bytes;
    if (failed || !read_file_bytes(path, bytes))
      throw ReadFailure(file_name_part(name) +
                        " (State: " + std::to_string(link.session.ops.progressState) + ")");
    ++fetched;
    return bytes;
  };
}

}  // namespace sonarik
