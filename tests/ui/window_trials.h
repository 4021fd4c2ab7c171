// Two windows as a user has them: one in a process of its own (see window_child.h) that is
// killed after edits or asked forward by the test's window. The window tests run these in the
// offscreen platform and again on a real X server with a window manager.
#pragma once

#include <string>

#include "ui/main_window.h"

namespace sonarik::testing {

// What the child tests below do in the child. Each skips when run on its own.
// Edits the notes and a check box, waits until the window's own timer kept them, says so and
// waits to be killed.
void edit_until_killed();
// Holds the project until another window asks it forward, then says whether it came forward
// and is the active window.
void hold_file_until_asked_forward();

// The tests in the parent, given the name of the child test that does the child's part.
// SIGKILL of the window after edits; the next window offers them back as the changed project.
void check_killed_window_loses_no_edit(const char* childTest);
// A second window offered the first one's file brings the first forward; `mustBeActive` also
// asks that the first became the active window.
void check_second_window_brings_first_forward(const char* childTest, bool mustBeActive);

// The copies in `stateFolder` that a later run would find.
size_t copies_left(const std::string& stateFolder);
// Whether a recovery copy holding `text` is in the state folder.
bool holds_copy(const std::string& stateFolder, const std::string& text);
// Types "kept" into the notes and clicks one check box of the settings page.
void edit_notes_and_a_box(MainWindow& window);

}  // namespace sonarik::testing
