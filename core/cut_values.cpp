#include "core/cut_values.h"

#include <limits>

#include "core/profile.h"
#include "core/sound_slot.h"
#include "core/text.h"

namespace sonarik {

std::vector<std::string> values_cut_on_load(std::string_view fileText) {
  const Profile profile = Profile::parse(fileText);
  std::vector<std::string> cut;
  for (int n = 1; n <= kSlotCount; ++n) {
    const std::string name = "SOUND" + zero_pad(n, 3);
    const Profile::Section section = profile.section(name);
    if (!section.found()) continue;
    for (const char* key : {"BESCHREIBUNG", "FILENAME"})
      if (section.value_view(key, std::numeric_limits<size_t>::max()).size() > kProfileValueLimit)
        cut.push_back("[" + name + "] " + key);
  }
  return cut;
}

}  // namespace sonarik
