// A host on the real clock that lets a test act once while an exchange waits for its reply, as a
// user clicks while the window waits.
#pragma once

#include <functional>
#include <utility>

#include "tests/link/cable_fixture.h"

namespace sonarik::testing {

class ActingHost : public WireHost {
 public:
  std::function<void()> onPump;
  void pump() override {
    if (auto act = std::exchange(onPump, nullptr)) act();
  }
};

}  // namespace sonarik::testing
