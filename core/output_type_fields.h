// What an output's type brings into the project: the parameter settings it fills with defaults
// while they are empty, and whether the output keeps a remark. The loader, new projects and the
// output chooser all apply it, so the window and the command line hold the same project.
#pragma once

#include <optional>

#include "core/cv_settings.h"

namespace sonarik {

struct Project;

// Outputs 13..16 came later; their settings sit in a second block of CVs.
inline constexpr int kOutputsInFirstBlock = 12;

// The settings behind output n (0..15): its type, its brightness list position, and the two
// parameter fields whose meaning depends on the type.
int output_type_cv(int output);
int output_brightness_cv(int output);
int output_field_a_cv(int output);
int output_field_b_cv(int output);

// The kinds of parameter fields the output types have; types without fields have none.
enum class OutputFieldSet {
  Flashing,
  Pulse,
  Flickering,
  DaytimeLight,
  Indicator,
  CombinedFront,
  CombinedRear,
  AmericanRear,
  StandDrive,
  FromSpeed,
  SmokeGenerator,
  Temperature,
  SideMarker,
};
inline constexpr int kOutputFieldSetCount = 13;

// The fields output n has as the settings stand: none for a type without fields, and none for
// indicators outside American indicator mode.
std::optional<OutputFieldSet> output_field_set(const CvSettings& cv, int output);
// Only the generic types 1..4 carry a remark.
bool output_has_remark(const CvSettings& cv, int output);

// Applies output n's stored type: empty fields (value 0) get the type's defaults, so values the
// user typed survive applying it again; a type without a remark drops it.
void apply_output_type_values(Project& project, int output);
// The same for all 16 outputs, as after a load.
void apply_output_types(Project& project);

}  // namespace sonarik
