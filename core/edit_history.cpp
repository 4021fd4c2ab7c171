#include "core/edit_history.h"

#include <limits>

namespace sonarik {

bool same_content(const Project& a, const Project& b) {
  return a.soundSlots == b.soundSlots && a.cv == b.cv && a.outputSequences == b.outputSequences &&
         a.functionSequences == b.functionSequences && a.servoSequence == b.servoSequence &&
         a.notes == b.notes && a.outputRemarks == b.outputRemarks;
}

void copy_content(Project& into, const Project& from) {
  into.soundSlots = from.soundSlots;
  into.cv = from.cv;
  into.outputSequences = from.outputSequences;
  into.functionSequences = from.functionSequences;
  into.servoSequence = from.servoSequence;
  into.notes = from.notes;
  into.outputRemarks = from.outputRemarks;
}

void EditHistory::reset(const Project& project) {
  undo_.clear();
  redo_.clear();
  copy_content(present_, project);
  position_ = savedPosition_ = 0;
}

bool EditHistory::record(const Project& project, const std::string& name) {
  if (same_content(project, present_)) return false;
  Step step{Project{}, name};
  copy_content(step.content, present_);
  undo_.push_back(std::move(step));
  copy_content(present_, project);
  // The saved state lay among the dropped redo steps: no undo or redo reaches it any more.
  if (savedPosition_ > position_) savedPosition_ = std::numeric_limits<long long>::min();
  redo_.clear();
  ++position_;
  return true;
}

void EditHistory::mark_saved() {
  savedPosition_ = position_;
}

bool EditHistory::move(std::vector<Step>& from, std::vector<Step>& to, Project& project) {
  if (from.empty()) return false;
  Step step = std::move(from.back());
  from.pop_back();
  Project other;
  copy_content(other, present_);
  copy_content(present_, step.content);
  copy_content(project, step.content);
  to.push_back(Step{std::move(other), std::move(step.name)});
  return true;
}

bool EditHistory::undo(Project& project) {
  if (!move(undo_, redo_, project)) return false;
  --position_;
  project.changed = position_ != savedPosition_;
  return true;
}

bool EditHistory::redo(Project& project) {
  if (!move(redo_, undo_, project)) return false;
  ++position_;
  project.changed = position_ != savedPosition_;
  return true;
}

}  // namespace sonarik
