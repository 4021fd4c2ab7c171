// A setting named as on the command line takes the window's edit path: the same edits by name
// and by control give the same project, rule chains included.
#include "image/setting_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/defaults.h"
#include "core/project.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TestSession;

struct NamedPage {
  TestSession s;
  Project project;
  NamedPage() {
    apply_startup_values(project);
    apply_new_project_values(project);
  }
};

TEST(SettingNames, NamedEditsGiveTheProjectTheWindowsClicksGive) {
  struct Chain {
    const char* label;
    std::vector<std::pair<const char*, const char*>> named;    // SETTING=VALUE
    std::vector<std::pair<const char*, ControlValue>> clicks;  // what the window sends
  };
  const std::vector<Chain> chains = {
      {"EKMFA, then the volume on channel 3",
       {{"CV5.1", "on"}, {"CV216", "3"}},
       {{"chk_cv005(1)", true}, {"cmb_prop_volume", 3}}},
      {"S-BUS, a servo on channel 12, then Bluetooth",
       {{"CV476.1", "1"}, {"CV1104", "14"}, {"CV477.4", "yes"}},
       {{"chk_cv476(1)", true}, {"cmb_servo_direkt(4)", 14}, {"chk_cv477(4)", true}}},
      {"a battery preset, then a threshold of its own",
       {{"CV48", "15"}, {"CV212", "6.5"}},
       {{"cmb_akku", 15}, {"txt_cv(212)", std::string("6,5")}}},
      {"servo options on one bit, steering inertia off, light module by value",
       {{"CV6.2", "1"}, {"CV6.3", "0"}, {"CV473.4", "1"}, {"CV1111", "2"}},
       {{"opt_servo1(1)", true},
        {"opt_servo2(0)", true},
        {"opt_cv_473(4)", true},
        {"opt_lichtmodul(2)", true}}},
      {"control names work as setting names",
       {{"chk_cv005(4)", "1"}, {"cmb_servo_direkt(2)", "5"}},
       {{"chk_cv005(4)", true}, {"cmb_servo_direkt(2)", 5}}},
  };
  for (const Chain& c : chains) {
    NamedPage byName, byClick;
    for (const auto& [word, value] : c.named) {
      const NamedSetting setting = parse_setting_name(byName.s.texts, word);
      ASSERT_TRUE(setting.problem.empty()) << c.label << ": " << word;
      auto edit = setting_edit(setting, value);
      ASSERT_TRUE(edit) << c.label << ": " << word << "=" << value;
      EXPECT_TRUE(apply_edit(byName.project, byName.s.session, edit->first, edit->second).accepted)
          << c.label << ": " << word;
    }
    for (const auto& [control, value] : c.clicks)
      apply_edit(byClick.project, byClick.s.session, *ControlId::parse(control), value);
    EXPECT_EQ(byName.project.cv, byClick.project.cv) << c.label;
    EXPECT_TRUE(byName.project.changed) << c.label;
  }
}

TEST(SettingNames, NamesThatEditNothingSayWhy) {
  const LanguageTable texts = LanguageTable::numbered();
  struct Case {
    const char* word;
    const char* problem;
  };
  for (const Case& c :
       {Case{"CV5", "<1002>CV5.0"}, Case{"CV9999", "<1000>CV9999"}, Case{"CV5.8", "<1010>CV5.8"},
        Case{"CV44", "<1010>CV44"}, Case{"txt_cv(9)", "<1000>txt_cv(9)"}, Case{"CV213", ""}})
    EXPECT_EQ(parse_setting_name(texts, c.word).problem, c.problem) << c.word;
  EXPECT_FALSE(setting_edit(parse_setting_name(texts, "CV473.4"), "0"));  // options only select
  EXPECT_FALSE(setting_edit(parse_setting_name(texts, "CV1111"), "3"));
  EXPECT_FALSE(setting_edit(parse_setting_name(texts, "CV5.4"), "maybe"));
}

TEST(SettingNames, ValuesReadAsTheirControlsShowThem) {
  NamedPage page;
  for (const char* control : {"opt_servo2(0)", "opt_lichtmodul(2)", "chk_cv005(4)"})
    apply_edit(page.project, page.s.session, *ControlId::parse(control), true);
  apply_edit(page.project, page.s.session, ControlId{"txt_cv", 96}, std::string("1.5"));
  struct Case {
    const char* word;
    const char* shown;
  };
  for (const Case& c : {Case{"CV6.3", "0"}, Case{"CV1111", "2"}, Case{"CV5.4", "1"},
                        Case{"CV96", "1,50"}, Case{"CV126", "7539"}})
    EXPECT_EQ(
        setting_value_text(page.project, page.s.session, parse_setting_name(page.s.texts, c.word)),
        c.shown)
        << c.word;
}

}  // namespace
}  // namespace sonarik
