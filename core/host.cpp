#include "core/host.h"

namespace sonarik {

Answer first_button(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? Answer::Yes
                                                                                    : Answer::Ok;
}

}  // namespace sonarik
