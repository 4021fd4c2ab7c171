// Which device each port number names on this system. On Windows port n is "COMn"; elsewhere it
// is the n-th serial device of a sorted list of those present, USB serial adapters (the data
// cable is one) first, so the numbers stay the same while the same devices are plugged in.
#pragma once

#include "link/port_directory.h"

namespace sonarik {

class SerialPortDirectory final : public PortDirectory {
 public:
  std::string device(int number) override;
  std::vector<PortEntry> present() override;
};

}  // namespace sonarik
