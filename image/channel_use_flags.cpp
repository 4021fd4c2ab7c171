// Which proportional channels are still free for the channel function pages: the module ignores
// the functions of a channel that a fixed role (steering, multiswitch, pad, a list) takes.
#include <array>

#include "image/config_steps.h"

namespace sonarik {
namespace {

constexpr int kChannels = 16;
// Lists that show Prop #n at index n.
constexpr std::array<int, 4> kChannelLists = {216, 95, 693, 694};
// The direct servo control lists show Prop #n at index n + 2.
constexpr std::array<int, 7> kServoSourceLists = {344, 345, 322, 323, 1104, 1105, 1109};

bool any_list_selects(const CvSettings& s, int channel) {
  for (int cv : kChannelLists)
    if (whole_number(s.value(cv), cv, Reading::Lenient) == channel) return true;
  // Prop #1 and #2 are no direct servo sources.
  if (channel >= 3)
    for (int cv : kServoSourceLists)
      if (whole_number(s.value(cv), cv, Reading::Lenient) == channel + 2) return true;
  return false;
}

bool serial_bus_receiver(const CvSettings& s) {
  return s.bit(476, 1) || s.bit(476, 2) || s.bit(477, 5);
}

bool taken(const CvSettings& s, int channel) {
  if (any_list_selects(s, channel)) return true;
  switch (channel) {
    case 1:
      return true;  // throttle
    case 2:
      return s.bit(476, 0);  // steering
    case 3:
      return s.bit(5, 4) || s.bit(5, 1) || s.bit(476, 6);  // multiswitch 1, adapter, pad 1
    case 4:
      return s.bit(8, 3) || s.bit(476, 7);  // multiswitch 2, pad 2
    default:
      // Beyond the receiver's six wires only a serial bus brings channels.
      return channel > 6 && !serial_bus_receiver(s);
  }
}

}  // namespace

void write_channel_use_flags(ImageBytes& out) {
  for (int channel = 1; channel <= kChannels; ++channel)
    out.put(487 + channel, taken(out.settings(), channel) ? 0 : 1);
}

}  // namespace sonarik
