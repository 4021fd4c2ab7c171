#include "core/file_failure.h"

#include <cerrno>

namespace sonarik {

int user_error_number(const std::error_code& error) {
  if (error.category() != std::generic_category() && error.category() != std::system_category())
    return 75;
  switch (error.value()) {
    case EACCES:
    case EPERM:
    case EROFS:
      return 70;
    case ENOENT:
      return 53;
    case ENOSPC:
    case EDQUOT:
      return 61;
    case ENOTDIR:
      return 76;
    default:
      return 75;
  }
}

std::string file_failure_text(const Session& session, int state, const std::error_code& error) {
  const int number = user_error_number(error);
  std::string text = "State: " + std::to_string(state) + "\nError: " + std::to_string(number) +
                     "\n" + error.message();
  if (number == 70)
    text += "\n\n" + session.text(449) + "\n" + session.text(450) + "\n" + session.text(451);
  return text;
}

void report_file_failure(Session& session, const std::error_code& error) {
  session.host.message(MessageIcon::Critical, "",
                       file_failure_text(session, session.ops.progressState, error));
}

void warn_folder_refused(Session& session, const std::string& folder) {
  session.host.message(MessageIcon::Warning, session.text(275),
                       session.text(276) + folder + session.text(277) + "\n\n" + session.text(278));
}

}  // namespace sonarik
