#include "core/cv_groups.h"

namespace sonarik {
namespace {

struct GroupEnd {
  int lastCv;  // the member the file holds last
  CvGroup group;
};
constexpr GroupEnd kGroupEnds[] = {
    {474, CvGroup::OneHotChoices},
    {471, CvGroup::MotorOutput},
    {267, CvGroup::CheckedFixUps},
    {789, CvGroup::ThrottleCurves},
};

}  // namespace

std::optional<CvGroup> cv_group_completed_by(int cv) {
  for (const GroupEnd& end : kGroupEnds)
    if (end.lastCv == cv) return end.group;
  return std::nullopt;
}

}  // namespace sonarik
