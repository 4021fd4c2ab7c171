// Comparing a project with the files a module holds, read from memory: settings are named as
// their controls show them for either side, sound list lines by slot.
#include "sdcard/module_compare.h"

#include <gtest/gtest.h>

#include <map>

#include "image/config_edit.h"
#include "image/module_images.h"
#include "image/setting_names.h"
#include "sdcard/sound_list.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

// The module as the project `written` left it: its three images and its sound list.
struct ModuleFiles {
  std::map<std::string, std::string> files;

  ModuleFiles(const Project& written, Session& session) {
    Project copy = written;
    const auto built = build_module_files(copy, session);
    EXPECT_TRUE(built);
    if (built)
      for (const auto& [name, bytes] : built->files) files[name] = bytes;
    files[kSoundListName] = sound_list_text(written);
  }
  ModuleFileReader reader() const {
    return [this](const std::string& name) -> std::optional<std::string> {
      const auto found = files.find(name);
      if (found == files.end()) return std::nullopt;
      return found->second;
    };
  }
};

SoundSlot sound(const std::string& name, int samples) {
  SoundSlot slot;
  slot.fileName = name;
  slot.fileTime = "01.02.2026 10:11:12";
  slot.sampleCount = samples;
  return slot;
}

const ModuleDifference* find(const ModuleComparison& c, DifferenceKind kind, int number) {
  for (const ModuleDifference& d : c.differences)
    if (d.kind == kind && d.number == number) return &d;
  return nullptr;
}

std::string shown(const Project& project, Session& session, const char* control) {
  return control_value_text(control_state(project, session, *ControlId::parse(control)));
}

TEST(ModuleCompare, NamesSettingsAsTheirControlsShowThemAndSoundsBySlot) {
  testing::TestSession t;
  Project module = testing::new_project();
  module.slot(5) = sound("horn.wav", 4410);
  module.slot(7) = sound("bell.wav", 2000);
  module.cv.set(109, 250);  // beyond a minute the byte counts in steps of five seconds
  module.cv.set(124, 2);    // a list whose rows stand for bytes of their own
  const ModuleFiles files(module, t.session);

  Project project = module;
  project.cv.set(213, 12);  // a field whose byte is the value over a step in volts
  project.cv.set(216, 3);   // a list
  project.cv.set(109, 1);
  project.cv.set(124, 0);
  project.cv.set(5, project.cv.integer(5) ^ (1 << 4));  // one box of a bit group
  project.slot(5) = SoundSlot{};                        // only the module has it
  project.slot(6) = sound("new.wav", 100);              // only the project has it
  project.slot(7).sampleCount = 2500;                   // a changed sound
  const ModuleComparison c =
      compare_with_module(project, t.session, files.reader(), SoundComparison::SoundList);
  ASSERT_FALSE(c.failed);
  EXPECT_FALSE(c.in_sync());

  for (const int field : {213, 109}) {
    const ModuleDifference* d = find(c, DifferenceKind::Setting, field);
    ASSERT_NE(d, nullptr) << field;
    const ControlId id{"txt_cv", field};
    EXPECT_FALSE(d->caption.empty()) << field;
    EXPECT_EQ(d->setting, control_setting_tip(t.texts, id));
    EXPECT_EQ(d->projectValue, shown(project, t.session, id.text().c_str()));
    EXPECT_EQ(d->moduleValue, shown(module, t.session, id.text().c_str()));
  }
  const ModuleDifference* effect = find(c, DifferenceKind::Setting, 124);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->moduleValue, list_rows(t.texts, module.cv, {"cmb_gluehlampeneffekt"})[2]);
  const ModuleDifference* volume = find(c, DifferenceKind::Setting, 216);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->projectValue, "Prop #3") << "a list shows its row's text";
  int boxes = 0;
  for (const ModuleDifference& d : c.differences)
    if (d.kind == DifferenceKind::Setting && d.number == 5) {
      ++boxes;
      EXPECT_EQ(d.projectValue, shown(project, t.session, "chk_cv005(4)"));
      EXPECT_EQ(d.moduleValue, shown(module, t.session, "chk_cv005(4)"));
    }
  EXPECT_EQ(boxes, 1) << "only the box that differs";

  const std::pair<int, const char*> slots[] = {{5, "extra"}, {6, "missing"}, {7, "differs"}};
  for (const auto& [slot, state] : slots) {
    const ModuleDifference* d = find(c, DifferenceKind::Sound, slot);
    ASSERT_NE(d, nullptr) << slot;
    EXPECT_EQ(d->state, state) << slot;
  }
  // Bytes no control shows (a slot's flags) keep their numbers; no other setting is named.
  for (const ModuleDifference& d : c.differences) {
    if (d.kind != DifferenceKind::Setting || d.caption.empty()) continue;
    EXPECT_TRUE(d.number == 5 || d.number == 109 || d.number == 124 || d.number == 213 ||
                d.number == 216)
        << difference_text(d, t.session);
  }
}

TEST(ModuleCompare, TheSameProjectIsInSync) {
  testing::TestSession t;
  Project project = testing::new_project();
  project.slot(9) = sound("horn.wav", 4410);
  const ModuleFiles files(project, t.session);
  const ModuleComparison c =
      compare_with_module(project, t.session, files.reader(), SoundComparison::SoundList);
  EXPECT_TRUE(c.in_sync());
}

}  // namespace
}  // namespace sonarik
