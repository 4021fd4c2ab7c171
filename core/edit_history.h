// Undo and redo of the project's content. After each user action the window hands the project
// to record(); whatever that action changed, the rules' side effects included, becomes one step.
// A step keeps the whole content before it: a project is a few tens of kilobytes, so a copy per
// step is cheaper than describing every kind of edit, and it cannot miss one.
#pragma once

#include <string>
#include <vector>

#include "core/project.h"

namespace sonarik {

class EditHistory {
 public:
  // A fresh history whose present and saved state is `project` (after loading or a new project).
  void reset(const Project& project);
  // Records the action named `name` when it changed the content; returns whether it did. Steps
  // that could be redone are dropped by a new one.
  bool record(const Project& project, const std::string& name);
  // The present state has just been saved.
  void mark_saved();

  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  // The step that would be undone or redone; empty when there is none.
  std::string undo_name() const { return undo_.empty() ? "" : undo_.back().name; }
  std::string redo_name() const { return redo_.empty() ? "" : redo_.back().name; }

  // Puts the content back as it was before (after) the step and sets `changed` by whether the
  // content is the saved one. The file's path and state stay. False when there is no step.
  bool undo(Project& project);
  bool redo(Project& project);

 private:
  struct Step {
    Project content;  // the state on the other side of the step
    std::string name;
  };
  bool move(std::vector<Step>& from, std::vector<Step>& to, Project& project);

  std::vector<Step> undo_, redo_;
  Project present_;
  long long position_ = 0;  // steps from the reset; the saved state's position is kept
  long long savedPosition_ = 0;
};

// The content of a project (slots, settings, sequences, notes), without the state of its file.
bool same_content(const Project& a, const Project& b);
void copy_content(Project& into, const Project& from);

}  // namespace sonarik
