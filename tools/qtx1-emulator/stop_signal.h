// SIGTERM and SIGINT end the emulator. The handler only notes the request and writes to a pipe,
// so every wait of the emulator (all of them poll this pipe) wakes up at once.
#pragma once

namespace sonarik::emulator {

class StopSignal {
 public:
  // Installs the handlers; call once before serving.
  static void install();
  // Readable as soon as a stop was requested.
  static int fd();
  static bool requested();
};

}  // namespace sonarik::emulator
