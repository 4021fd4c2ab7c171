#include "link/port_choice.h"

#include <algorithm>

#include "core/text.h"

namespace sonarik {
namespace {

bool has_control_character(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A bare port number as older versions offered them; nothing else counts as one.
int port_number(const std::string& text) {
  if (text.empty() || text.size() > 2 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const int n = std::stoi(text);
  return n >= 1 && n <= kHighestPortNumber ? n : 0;
}

}  // namespace

std::string port_caption(const PortEntry& entry) {
  return entry.description.empty() ? entry.device
                                   : entry.device + kPortCaptionSeparator + entry.description;
}

PortChoiceResult choose_port_text(AppSettings& settings, const std::string& typed,
                                  const std::string& automatic,
                                  const std::vector<PortEntry>& present) {
  const std::string text = trim(typed);
  if (has_control_character(text)) return PortChoiceResult::Refused;
  if (text.empty() || text == automatic) {
    settings.serialPortIndex = 0;
    settings.serialDevice.clear();
    return PortChoiceResult::Chosen;
  }
  for (const PortEntry& entry : present)
    if (text == port_caption(entry) || text == entry.device) {
      settings.serialPortIndex = static_cast<uint8_t>(entry.number);
      settings.serialDevice = entry.device;
      return PortChoiceResult::Chosen;
    }
  if (const int n = port_number(text)) {
    settings.serialPortIndex = static_cast<uint8_t>(n);
    settings.serialDevice.clear();
    return PortChoiceResult::Chosen;
  }
  settings.serialPortIndex = 0;
  settings.serialDevice = text;
  return PortChoiceResult::Chosen;
}

int chosen_port_row(const AppSettings& settings, const std::vector<PortEntry>& present) {
  if (settings.serialDevice.empty() && settings.serialPortIndex == 0) return 0;
  for (size_t i = 0; i < present.size(); ++i)
    if (settings.serialDevice.empty() ? present[i].number == settings.serialPortIndex
                                      : present[i].device == settings.serialDevice)
      return static_cast<int>(i) + 1;
  return -1;
}

std::string chosen_port_text(const AppSettings& settings) {
  return settings.serialDevice.empty() ? std::to_string(settings.serialPortIndex)
                                       : settings.serialDevice;
}

}  // namespace sonarik
