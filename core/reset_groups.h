// The reset buttons of the editor pages: each writes the default values of one group of
// settings, or of the channel, curve or sequence its editor shows.
#pragma once

#include <optional>

#include "core/cv_blocks.h"
#include "core/project.h"
#include "core/reset_group.h"

namespace sonarik {

inline constexpr int kProportionalChannelCount = kLastPropChannel - kFirstPropChannel + 1;

// The group of reset button `button`; nothing for a number no button has.
std::optional<ResetGroup> reset_group_of_button(int button);

// The groups after the bus channels hold work a user may not want to lose: their buttons ask.
inline bool reset_asks_first(ResetGroup group) {
  return group > ResetGroup::BusChannels;
}

// Writes the values of `group`. `shown` is what the group acts on where it acts on what the
// editor shows: the proportional channel (0..14), the throttle curve tab (0 or 1), the output or
// function sequence (1..8); other groups ignore it. Throws std::out_of_range for a `shown` out of
// its range. Does not mark the project changed: the command does that.
void apply_reset_group(Project& project, ResetGroup group, int shown = 0);
// The same for reset button `button` (0..17); throws std::out_of_range for any other number.
void apply_reset_group(Project& project, int button, int shown = 0);

// Throttle curve 1 or 2 back to 10, 20, ... 100 in both rows.
void reset_throttle_curve(CvSettings& cv, int curve);

}  // namespace sonarik
