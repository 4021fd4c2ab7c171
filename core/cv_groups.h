// The settings the loader reads as a group rather than one by one, because their values depend
// on each other. Each group is read right after the catalogue entry that completes it in file
// order, so every member has been read first.
#pragma once

#include <optional>

namespace sonarik {

enum class CvGroup {
  OneHotChoices,   // CV473, CV474: one option per group of four bits
  MotorOutput,     // CV009, CV470, CV471: one choice spread over three settings
  CheckedFixUps,   // CV260..CV267: thresholds checked against each other
  ThrottleCurves,  // CV750..CV789: a curve with a point below 1 is reset as a whole
};

// The group read right after the entry of `cv`, if any.
std::optional<CvGroup> cv_group_completed_by(int cv);

}  // namespace sonarik
