// The values a project holds when nothing was loaded: the start-up values and the values new
// project writes.
#pragma once

#include "core/project.h"

namespace sonarik {

// Sound slots empty, sequences at their start-up records, notes and remarks empty, and the
// settings that new project does not write at their start-up values (the others 0).
void apply_startup_values(Project& project);

// Everything new project writes (the slots with their default names, the catalogue's new-project
// values, its reset groups, the servo sequence, the remarks). Sequences, notes, FileVersionNumber
// and the other settings keep their values. Does not touch the file path or the flags.
void apply_new_project_values(Project& project);

// The start-up record of output sequence / function sequence n (1..8).
void reset_output_sequence(Project& project, int n);
void reset_function_sequence(Project& project, int n);

}  // namespace sonarik
