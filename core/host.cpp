#include "core/host.h"

namespace sonarik {

Answer first_button(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? Answer::Yes
                                                                                    : Answer::Ok;
}

std::string Host::date_time_text(std::time_t time) const {
  std::tm local{};
  localtime_r(&time, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
  return buffer;
}

}  // namespace sonarik
