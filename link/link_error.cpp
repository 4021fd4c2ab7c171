#include "link/link_error.h"

#include "core/file_failure.h"

namespace sonarik {

LinkError file_access_error(const std::error_code& error, const std::string& path) {
  return LinkError(user_error_number(error), error.message() + ": " + path);
}

std::string link_error_lines(int state, int number, const std::string& description) {
  return "State: " + std::to_string(state) + "\nError: " + std::to_string(number) + "\n" +
         description;
}

void report_link_error(Session& session, const LinkError& error) {
  session.ops.transferFailed = true;
  session.host.set_busy(false);
  session.host.message(MessageIcon::Critical, "",
                       link_error_lines(session.ops.progressState, error.number(), error.what()));
}

}  // namespace sonarik
