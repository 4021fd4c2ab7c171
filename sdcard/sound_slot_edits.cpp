#include "sdcard/sound_slot_edits.h"

#include "core/project_io.h"
#include "core/sound_slot_editing.h"
#include "image/model_edit.h"
#include "sdcard/sound_conversion_offer.h"

namespace sonarik {
namespace {

// A file changes the card's memory use and the names that show the slot's file.
constexpr unsigned kFileViews =
    static_cast<unsigned>(Refresh::MemoryBar) | static_cast<unsigned>(Refresh::FunctionNames);

ControlId row_control(const std::string& name, int slot) {
  return ControlId(name, slot);
}

// The slot rules mark the project themselves (a conversion's status line comes after the
// changed message), so the edit here only compares the content to report it.
template <class Rule>
EditResult slot_edit(Project& project, Session& session, const ControlId& control,
                     const ControlValue& value, unsigned refresh, Rule&& rule) {
  const ContentEdit content(project, session);
  rule();
  return content_edit_result(content.changed(), control, value, refresh);
}

}  // namespace

EditResult choose_slot_file(Project& project, Session& session, int slot, const std::string& path) {
  return slot_edit(project, session, row_control("txt_filename", slot), path, kFileViews,
                   [&] { choose_sound_file_converting(project, session, slot, path); });
}

EditResult type_slot_file(Project& project, Session& session, int slot, const std::string& text) {
  return slot_edit(project, session, row_control("txt_filename", slot), text, 0,
                   [&] { type_sound_file(project, session, slot, text); });
}

EditResult leave_slot_file(Project& project, Session& session, int slot) {
  // The typing marked the project; what changes here follows from the typed name.
  return slot_edit(project, session, row_control("txt_filename", slot), project.slot(slot).fileName,
                   kFileViews, [&] {
                     offer_typed_sound_conversion(project, session, slot);
                     check_sound_files(project, session);
                   });
}

EditResult remove_slot_file(Project& project, Session& session, int slot) {
  return slot_edit(project, session, row_control("txt_filename", slot), std::string(), kFileViews,
                   [&] { remove_sound_file(project, session, slot); });
}

EditResult commit_slot_volume(Project& project, Session& session, int slot,
                              const std::string& text) {
  bool accepted = true;
  EditResult result = slot_edit(project, session, row_control("txt_volume", slot), text, 0, [&] {
    accepted = commit_sound_volume(project, session, slot, text);
  });
  // The refusal's box was shown by the rule.
  result.accepted = accepted;
  return result;
}

EditResult keep_slot_volume(Project& project, Session& session, int slot, const std::string& text) {
  return slot_edit(project, session, row_control("txt_volume", slot), text, 0,
                   [&] { keep_pending_volume(project, session, slot, text); });
}

EditResult set_slot_mode(Project& project, Session& session, int slot, int mode) {
  return slot_edit(project, session, row_control("opt_mode" + std::to_string(mode + 1), slot), true,
                   0, [&] { set_sound_mode(project, session, slot, mode); });
}

EditResult set_slot_output(Project& project, Session& session, int slot, int output, bool on) {
  return slot_edit(project, session, row_control("chk_ausgang" + std::to_string(output), slot), on,
                   0, [&] { set_sound_output(project, session, slot, output, on); });
}

EditResult set_slot_sequence(Project& project, Session& session, int slot, int box, bool on) {
  return slot_edit(project, session, row_control("chk_sequenz" + std::to_string(box), slot), on, 0,
                   [&] { set_sound_sequence(project, session, slot, box, on); });
}

}  // namespace sonarik
