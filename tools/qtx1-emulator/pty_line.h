// The module's end of the cable: the master side of a pseudo-terminal. The program opens the
// slave side (device()) as its serial port.
#pragma once

#include <string>

namespace sonarik::emulator {

class PtyLine {
 public:
  // Opens the pair in raw mode at 115200 baud; throws std::system_error when it cannot.
  PtyLine();
  ~PtyLine();
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  const std::string& device() const { return device_; }
  // Non-blocking master descriptor.
  int fd() const { return master_; }
  // The speed the program set, in baud; 0 when unknown.
  unsigned speed() const;

 private:
  int master_ = -1;
  // Our own descriptor of the slave side: without it the master reports a hang-up (and poll
  // never blocks) whenever the program has its port closed, and the line settings would fall
  // back to the defaults between two openings.
  int slaveKeeper_ = -1;
  std::string device_;
};

}  // namespace sonarik::emulator
