// A host on the real clock that lets a test act once while an exchange waits for its reply, as a
// user clicks while the window waits.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/link/cable_fixture.h"

namespace sonarik::testing {

class ActingHost : public WireHost {
 public:
  std::function<void()> onPump;
  void pump() override {
    if (auto act = std::exchange(onPump, nullptr)) act();
  }
};

// A cable test whose link runs on an ActingHost, over the port the test opened itself.
class ActingLinkTest : public CableTest {
 protected:
  // Starts the emulator with `options` and each of `faults`, and opens the port for the link.
  void start_acting(std::vector<std::string> options, const std::vector<std::string>& faults) {
    for (const std::string& f : faults) options.insert(options.end(), {"--fault", f});
    start(options);
    open_port();
    actingLink.device = emulator->device();
  }

  ActingHost actingHost;
  Session actingSession{actingHost, s.texts, s.settings, {}};
  CableLink actingLink{actingSession, port, ports};
};

}  // namespace sonarik::testing
