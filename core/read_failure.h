// Thrown by a reader of someone else's files (a card, the module on the cable) when a file could
// not be read although it may be there: a comparison must then stop and say so, because calling
// the file missing would report a difference that does not exist.
#pragma once

#include <stdexcept>

namespace sonarik {

// what() names the file or folder (and, over the cable, the state the fetch ended in).
struct ReadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace sonarik
