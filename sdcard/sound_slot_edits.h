// The sound list's edits of a slot as the one edit contract has them (image/model_edit.h): its
// file (chosen with the offer to convert it, typed, removed), its volume, its play mode and its
// output and sequence boxes. The slot rules of core/sound_slot_editing.h mark the project
// themselves where they change it; these report the edit, naming the row control by its name in
// the window with the slot as its index ("txt_volume(12)", "chk_ausgang3(12)", "opt_mode2(12)").
#pragma once

#include <string>

#include "core/project.h"
#include "core/session.h"
#include "image/config_edit.h"

namespace sonarik {

// A file chosen or dropped for the slot; one the module cannot play is offered for conversion.
EditResult choose_slot_file(Project& project, Session& session, int slot, const std::string& path);
// The file box's text as the user types it, and the box left afterwards: the typed file is
// offered for conversion and checked.
EditResult type_slot_file(Project& project, Session& session, int slot, const std::string& text);
EditResult leave_slot_file(Project& project, Session& session, int slot);
EditResult remove_slot_file(Project& project, Session& session, int slot);

// The volume box left: a volume outside 10..300 is refused with a message (accepted false).
EditResult commit_slot_volume(Project& project, Session& session, int slot,
                              const std::string& text);
// A volume typed and not confirmed when the rows move on to other slots.
EditResult keep_slot_volume(Project& project, Session& session, int slot, const std::string& text);

EditResult set_slot_mode(Project& project, Session& session, int slot, int mode /*0..3*/);
EditResult set_slot_output(Project& project, Session& session, int slot, int output, bool on);
EditResult set_slot_sequence(Project& project, Session& session, int slot, int box, bool on);

}  // namespace sonarik
