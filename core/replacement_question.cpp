#include "core/replacement_question.h"

#include <filesystem>
#include <system_error>

namespace sonarik {

bool replacement_agreed(Session& session, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
  return session.host.message(MessageIcon::Question, "", path + "\n\n" + session.text(1101),
                              MessageButtons::YesNo) == Answer::Yes;
}

}  // namespace sonarik
