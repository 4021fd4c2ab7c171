// Which device a port number names. Port numbers 1 to 32 are what the user picks; the platform
// decides which device each number is.
#pragma once

#include <string>
#include <vector>

namespace sonarik {

inline constexpr int kHighestPortNumber = 32;

struct PortEntry {
  int number = 0;  // 1..32
  std::string device;
  std::string description;  // what the system tells about it, may be empty
};

class PortDirectory {
 public:
  virtual ~PortDirectory() = default;
  // The device that port `number` names, or empty when there is none.
  virtual std::string device(int number) = 0;
  // The ports present now, by number; the automatic search tries them in this order.
  virtual std::vector<PortEntry> present() = 0;
};

}  // namespace sonarik
