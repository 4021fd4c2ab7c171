// The values a project holds when nothing was loaded: the start-up values, the values new project
// writes, and the values of the 18 reset buttons of the editor pages.
#pragma once

#include "core/project.h"

namespace sonarik {

inline constexpr int kResetGroupCount = 18;

// Sound slots empty, sequences at their start-up records, notes and remarks empty, and the
// settings that new project does not write at their start-up values (the others 0).
void apply_startup_values(Project& project);

// Everything new project writes (the slots with their default names, the settings of its table,
// the servo sequence, the remarks). Sequences, notes, FileVersionNumber and the settings outside
// the table keep their values. Does not touch the file path or the flags.
void apply_new_project_values(Project& project);

// The start-up record of output sequence / function sequence n (1..8).
void reset_output_sequence(Project& project, int n);
void reset_function_sequence(Project& project, int n);
// Throttle curve 1 or 2 back to 10, 20, ... 100 in both rows.
void reset_throttle_curve(CvSettings& cv, int curve);

// Whether reset button i asks first (i above 5).
inline bool reset_asks_first(int group) {
  return group > 5;
}

// Writes the values of reset button `group` (0..17). `shown` is the index the group acts on
// where it acts on what the editor shows: the proportional channel tab (0 and 6: 0..14), the
// throttle curve tab (4: 0 or 1), the output or function sequence (10, 11: 1..8). Other groups
// ignore it. Does not mark the project changed: the command does that.
void apply_reset_group(Project& project, int group, int shown = 0);

}  // namespace sonarik
