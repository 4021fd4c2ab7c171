// The editors beside the configuration page (sequence editors, notes, sound slots) keep one edit
// contract: an edit that changes the project reports its control and marks the project itself,
// an edit that gives back what is there reports and marks nothing, and one undo step takes the
// edit back to the very bytes of the project file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/edit_history.h"
#include "core/project_io.h"
#include "core/sound_slot_editing.h"
#include "image/model_edit.h"
#include "image/sequence_editing.h"
#include "image/sequence_edits.h"
#include "image/sequence_images.h"
#include "sdcard/sound_slot_edits.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {
namespace {

struct Editing {
  TestSession t;
  Project project = full_project();
  std::string wav;

  Editing() {
    project.loading = false;
    check_sound_files(project, t.session);  // as a loaded project is
    t.programFolder.write("horn.wav", make_wav(1, 44100, 16, 2000));
    wav = t.programFolder.file("horn.wav");
  }
  Session& s() { return t.session; }
  char mark() const { return t.host.mark; }
  // The text a cell of output sequence 1 shows now.
  std::string output_cell(int step, int column) const {
    return load_output_sequence(project, 1, mark()).cells.at(step - 1).at(column - 1);
  }
  std::string file_text() const {
    return project_file_text(project, "", SaveMode::Interactive, mark());
  }
};

using Edit = std::function<EditResult(Editing&)>;

struct Case {
  const char* name;
  Edit edit;
  const char* control;  // the control the edit reports; nullptr: no change
  bool sounds = false;  // the slot's sound goes to the module again
  std::function<void(Project&)> before = {};
};

std::vector<Case> cases() {
  const auto entry = [](SequenceList list, size_t n, char mark) {
    return drop_down_entries(list, mark).at(n);
  };
  const ShownSequence output{SequenceKind::Output, 1};
  return {
      {"notes typed", [](Editing& e) { return edit_notes(e.project, e.s(), "Tow truck"); },
       "txt_notiz"},
      {"notes as they are",
       [](Editing& e) { return edit_notes(e.project, e.s(), e.project.notes); }, nullptr},
      {"output cell",
       [=](Editing& e) {
         return edit_sequence_cell(e.project, e.s(), output, 1, 1,
                                   entry(SequenceList::OutputDuration, 49, e.mark()));
       },
       "tab_seq"},
      {"output cell left as it shows",
       [=](Editing& e) {
         return edit_sequence_cell(e.project, e.s(), output, 1, 1, e.output_cell(1, 1));
       },
       nullptr},
      {"servo cell",
       [=](Editing& e) {
         return edit_sequence_cell(e.project, e.s(), {SequenceKind::Servo, 2}, 1, 1,
                                   entry(SequenceList::ServoPosition, 3, e.mark()));
       },
       "tab_servo_seq(1)"},
      {"function step switched",
       [](Editing& e) { return toggle_sequence_switch(e.project, e.s(), 2, 1); }, "tab_f_seq"},
      {"function chosen for a step",
       [](Editing& e) { return choose_sequence_function(e.project, e.s(), 2, 1, 7); }, "tab_f_seq"},
      {"function chosen again",
       [](Editing& e) {
         const int now = load_function_sequence(e.project, 2, e.mark()).rows.at(0).function;
         return choose_sequence_function(e.project, e.s(), 2, 1, now);
       },
       nullptr},
      {"step inserted",
       [=](Editing& e) { return insert_sequence_step(e.project, e.s(), output, 1); }, "tab_seq"},
      {"only step deleted",
       [=](Editing& e) { return delete_sequence_step(e.project, e.s(), output, 1); }, nullptr,
       false,
       [](Project& p) {
         set_sequence_field(p, SequenceRecordKind::Output, 1, SequenceField::Steps, 1,
                            LanguageTable::numbered());
       }},
      {"output copied",
       [](Editing& e) { return copy_sequence_output(e.project, e.s(), 1, 1, "9"); }, "tab_seq"},
      {"output copy cancelled",
       [](Editing& e) { return copy_sequence_output(e.project, e.s(), 1, 1, std::nullopt); },
       nullptr},
      {"step count field",
       [](Editing& e) {
         return edit_sequence_field(e.project, e.s(), SequenceRecordKind::Function, 3,
                                    SequenceField::Steps, 4);
       },
       "txt_cv(353)"},
      {"step count field left as it is",
       [](Editing& e) {
         const int now =
             sequence_field(e.project, SequenceRecordKind::Function, 3, SequenceField::Steps);
         return edit_sequence_field(e.project, e.s(), SequenceRecordKind::Function, 3,
                                    SequenceField::Steps, now);
       },
       nullptr},
      {"output takes part",
       [](Editing& e) {
         return set_sequence_output(e.project, e.s(), 1, 4, !output_takes_part(e.project, 1, 4));
       },
       "chk_aseq_ausgang(3)"},
      {"run mode chosen again",
       [](Editing& e) {
         return set_sequence_run_mode(e.project, e.s(), 1, function_run_mode(e.project, 1));
       },
       nullptr},
      {"retriggerable",
       [](Editing& e) {
         return set_sequence_retriggerable(e.project, e.s(), 1,
                                           !function_retriggerable(e.project, 1));
       },
       "chk_funktionssequenz_retriggerbar"},
      {"slot output box", [](Editing& e) { return set_slot_output(e.project, e.s(), 2, 3, true); },
       "chk_ausgang3(2)"},
      {"slot output box as it is",
       [](Editing& e) { return set_slot_output(e.project, e.s(), 1, 16, true); }, nullptr},
      {"slot sequence box",
       [](Editing& e) { return set_slot_sequence(e.project, e.s(), 1, 1, false); },
       "chk_sequenz1(1)"},
      {"slot play mode", [](Editing& e) { return set_slot_mode(e.project, e.s(), 4, 3); },
       "opt_mode4(4)"},
      {"slot play mode as it is", [](Editing& e) { return set_slot_mode(e.project, e.s(), 4, 0); },
       nullptr},
      {"slot volume", [](Editing& e) { return commit_slot_volume(e.project, e.s(), 9, "150"); },
       "txt_volume(9)", true},
      {"slot volume as it is",
       [](Editing& e) { return commit_slot_volume(e.project, e.s(), 9, "19"); }, nullptr},
      {"slot volume kept while the rows move on",
       [](Editing& e) { return keep_slot_volume(e.project, e.s(), 9, "250"); }, "txt_volume(9)",
       true},
      {"slot file chosen", [](Editing& e) { return choose_slot_file(e.project, e.s(), 12, e.wav); },
       "txt_filename(12)", true},
      {"slot file typed", [](Editing& e) { return type_slot_file(e.project, e.s(), 12, e.wav); },
       "txt_filename(12)", true},
      {"empty slot's file removed",
       [](Editing& e) { return remove_slot_file(e.project, e.s(), 12); }, nullptr, false,
       [](Project& p) { p.slot(12).volume = 100; }},
  };
}

TEST(EditorEdits, ReportMarkAndUndoToTheFileBytes) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Editing e;
    if (c.before) c.before(e.project);
    EditHistory history;
    history.reset(e.project);
    const std::string before = e.file_text();

    const EditResult result = c.edit(e);

    EXPECT_TRUE(result.accepted);
    if (!c.control) {
      EXPECT_FALSE(changed_anything(result));
      EXPECT_FALSE(e.project.changed);
      EXPECT_FALSE(e.project.soundsChanged);
      EXPECT_EQ(e.file_text(), before);
      EXPECT_FALSE(history.record(e.project, c.name));
      continue;
    }
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_EQ(result.changes[0].id.text(), c.control);
    EXPECT_TRUE(e.project.changed);
    EXPECT_EQ(e.project.soundsChanged, c.sounds);
    EXPECT_EQ(e.t.host.statuses.back(), "<233><234><235><236>");
    EXPECT_NE(e.file_text(), before);
    ASSERT_TRUE(history.record(e.project, c.name));
    ASSERT_TRUE(history.undo(e.project));
    EXPECT_EQ(e.file_text(), before);
    EXPECT_FALSE(e.project.changed);
  }
}

TEST(EditorEdits, RefusedValuesChangeNothing) {
  const std::vector<std::pair<const char*, Edit>> refused = {
      {"step count out of range",
       [](Editing& e) {
         return edit_sequence_field(e.project, e.s(), SequenceRecordKind::Output, 1,
                                    SequenceField::Steps, 37);
       }},
      {"volume out of range",
       [](Editing& e) { return commit_slot_volume(e.project, e.s(), 9, "301"); }},
  };
  for (const auto& [name, edit] : refused) {
    SCOPED_TRACE(name);
    Editing e;
    const std::string before = e.file_text();
    const EditResult result = edit(e);
    EXPECT_FALSE(result.accepted);
    EXPECT_FALSE(changed_anything(result));
    EXPECT_FALSE(e.project.changed);
    EXPECT_EQ(e.file_text(), before);
  }
}

// A volume typed into the box is not the slot's until the box is left, but closing the project
// must still ask for saving it.
TEST(EditorEdits, TypedVolumeIsAnUnsavedChangeBeforeItIsTaken) {
  Editing e;
  sound_volume_typed(e.project, e.s(), 9, "19");  // the slot's volume: nothing typed yet
  EXPECT_FALSE(e.project.changed);
  sound_volume_typed(e.project, e.s(), 9, "1");
  EXPECT_TRUE(e.project.changed);
  EXPECT_TRUE(e.project.soundsChanged);
  EXPECT_EQ(e.project.slot(9).volume, 19);
}

}  // namespace
}  // namespace sonarik::testing
