#include "image/config_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/defaults.h"
#include "core/project.h"
#include "image/config_controls.h"
#include "image/control_tips.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TestSession;

// A project fresh from "new project" and the page over it.
struct Page {
  TestSession s;
  Project project;

  Page() {
    apply_startup_values(project);
    apply_new_project_values(project);
  }

  EditResult edit(const std::string& name, const ControlValue& value) {
    std::optional<ControlId> id = ControlId::parse(name);
    EXPECT_TRUE(id) << name;
    return apply_edit(project, s.session, *id, value);
  }
  ControlState state(const std::string& name) {
    return control_state(project, s.session, *ControlId::parse(name));
  }
};

struct ConfigEdit : ::testing::Test, Page {};

// How a control is expected to look after an edit; unset parts are not checked.
struct Expect {
  Expect(std::string name, std::optional<ControlValue> v = {}, std::optional<bool> e = {},
         std::optional<bool> shown = {}, std::optional<int> rowCount = {})
      : control(std::move(name)), value(std::move(v)), enabled(e), visible(shown), rows(rowCount) {}
  std::string control;
  std::optional<ControlValue> value;
  std::optional<bool> enabled;
  std::optional<bool> visible;
  std::optional<int> rows;  // list rows, or the tabs of a tab strip
};

void check(Page& f, const std::vector<Expect>& expected, const std::string& label) {
  for (const Expect& e : expected) {
    const ControlState state = f.state(e.control);
    if (e.value) {
      EXPECT_EQ(state.value, *e.value) << label << ": " << e.control;
    }
    if (e.enabled) {
      EXPECT_EQ(state.enabled, *e.enabled) << label << ": " << e.control;
    }
    if (e.visible) {
      EXPECT_EQ(state.visible, *e.visible) << label << ": " << e.control;
    }
    if (e.rows) {
      EXPECT_EQ(state.rowCount, *e.rows) << label << ": " << e.control;
    }
  }
}

TEST(ControlIdTest, ParsesNamesWithAndWithoutIndex) {
  EXPECT_EQ(ControlId::parse("txt_cv(213)"), (ControlId{"txt_cv", 213}));
  EXPECT_EQ(ControlId::parse("cmb_akku"), (ControlId{"cmb_akku"}));
  EXPECT_EQ(ControlId::parse("cmb_funktion(54)"), (ControlId{"uctr_funktion", 54}));
  EXPECT_EQ(ControlId::parse("chk_cv005(4)")->text(), "chk_cv005(4)");
  for (const char* bad : {"", "txt_cv(", "txt_cv(x)", "txt_cv(1", "a b", "(3)", "x(1)y"})
    EXPECT_FALSE(ControlId::parse(bad)) << bad;
}

TEST(FieldKeys, FilterWhatEachFieldAccepts) {
  struct Case {
    int field;
    char key;
    std::optional<char> result;
  };
  for (const Case& c : std::vector<Case>{{213, '.', ','},
                                         {96, ',', ','},
                                         {48, '.', ','},
                                         {10, '.', std::nullopt},
                                         {47, '-', '-'},
                                         {1110, '-', '-'},
                                         {10, '-', std::nullopt},
                                         {10, '\b', '\b'},
                                         {10, 'a', std::nullopt},
                                         {10, '7', '7'}})
    EXPECT_EQ(filter_field_key(c.field, c.key), c.result) << c.field << " " << c.key;
}

TEST_F(ConfigEdit, LeavingAFieldChecksItsRangeAndShowsTheValueAsTheFieldWritesIt) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;    // the field's text afterwards
    const char* refusal;  // empty when accepted
  };
  for (const Case& c : std::vector<Case>{
           {"txt_cv(213)", "7.5", "7,5", ""},
           {"txt_cv(213)", "3,0", "7,5", "<328>4,5 - 18,0<330>"},
           {"txt_cv(96)", "1.5", "1,50", ""},
           {"txt_cv(96)", "2,01", "1,50", "<328>1,00 - 2,00<330>"},
           {"txt_cv(126)", "12", "0012", ""},
           {"txt_cv(108)", "0", "1", "<328>1 - 999<329>"},
           {"txt_cv(10)", "abc", "5", "<328>2 - 30<330>"},
           {"txt_cv(1047)", "-50", "-50", ""},
           {"txt_cv(47)", "-50", "-50", ""},  // the two fields show one setting
           {"txt_cv(47)", "51", "-50", "<328>-50 - +50<330>"},
           {"txt_cv(1110)", "-100", "-100", ""},
       }) {
    if (std::string(c.field) == "txt_cv(10)") edit(c.field, std::string("5"));
    project.changed = false;
    EditResult r = edit(c.field, std::string(c.typed));
    EXPECT_EQ(r.accepted, std::string(c.refusal).empty()) << c.field << " " << c.typed;
    EXPECT_EQ(r.message, c.refusal) << c.field << " " << c.typed;
    if (!r.accepted) {
      EXPECT_EQ(r.title, "<331>");
      EXPECT_FALSE(project.changed) << c.field << " " << c.typed;
    }
    EXPECT_EQ(state(c.field).value, ControlValue(std::string(c.shown))) << c.field;
  }
}

// Each row: settings made first, the edit, and what the page shows afterwards.
struct RuleCase {
  const char* label;
  std::vector<std::pair<const char*, ControlValue>> before;
  std::pair<const char*, ControlValue> edit;
  std::vector<Expect> after;
};

TEST_F(ConfigEdit, RulesKeepSettingsThatExcludeEachOtherApart) {
  const std::vector<RuleCase> cases = {
      {"multiswitch 1 takes channel 3",
       {{"chk_cv005(1)", true}, {"chk_cv476(6)", true}, {"chk_cv700(2)", true}},
       {"chk_cv005(4)", true},
       {{"chk_cv005(1)", false}, {"chk_cv476(6)", false}, {"chk_cv700(2)", false}}},
      {"a control pad on channel 3 takes it from multiswitch 1",
       {{"chk_cv005(4)", true}},
       {"chk_cv476(6)", true},
       {{"chk_cv005(4)", false}, {"chk_cv476(6)", true}, {"uctr_funktion(6)", {}, false}}},
      {"a control pad on channel 3 takes it from EKMFA",
       {{"chk_cv005(1)", true}},
       {"chk_cv476(6)", true},
       {{"chk_cv005(1)", false}, {"uctr_funktion(54)", {}, false}}},
      {"a control pad on channel 3 takes it from the ZRB-2 box",
       {{"chk_cv700(2)", true}},
       {"chk_cv476(6)", true},
       {{"chk_cv700(2)", false}, {"chk_cv476(6)", true}}},
      {"a control pad on channel 4 takes it from multiswitch 2 and the ZRB-2 box",
       {{"chk_cv008(3)", true}},
       {"chk_cv476(7)", true},
       {{"chk_cv008(3)", false}, {"chk_cv700(3)", false}, {"Label6(0)", {}, false}}},
      {"a control pad on channel 4 takes it from the ZRB-2 box",
       {{"chk_cv700(3)", true}},
       {"chk_cv476(7)", true},
       {{"chk_cv700(3)", false}, {"chk_cv476(7)", true}}},
      {"EKMFA takes channel 3 and enables its pickers",
       {{"chk_cv005(4)", true}},
       {"chk_cv005(1)", true},
       {{"chk_cv005(4)", false},
        {"uctr_funktion(96)", {}, false},  // channel 3's page
        {"uctr_funktion(108)", {}, true},  // channel 4 stays free
        {"uctr_funktion(54)", {}, true},
        {"lab_ekmfa(29)", {}, true},
        {"uctr_funktion(6)", {}, false}}},
      {"driving sound on throttle excludes driving only with sound",
       {{"chk_cv479(0)", true}},
       {"chk_cv005(0)", true},
       {{"chk_cv479(0)", false}}},
      {"volume on channel 3 frees channel 3",
       {{"chk_cv005(4)", true}, {"cmb_servo_direkt(2)", 5}, {"cmb_servo_direkt(0)", 5}},
       {"cmb_prop_volume", 3},
       {{"chk_cv005(4)", false}, {"cmb_servo_direkt(2)", 0}, {"cmb_servo_direkt(0)", 0}}},
      {"servo 2 on a channel greys its position settings",
       {{"chk_cv006(5)", true},
        {"chk_cv006(7)", true},
        {"chk_cv475(5)", true},
        {"chk_cv009(1)", true}},
       {"cmb_servo_direkt(3)", 4},
       {{"chk_cv006(5)", false, false},
        {"chk_cv006(7)", false, false},
        {"chk_cv475(5)", false, false},
        {"chk_cv009(1)", false, true},
        {"sli_servo(6)", {}, false},
        {"lab_servo(9)", {}, false},
        {"Label1(83)", {}, false},
        {"chk_cv006(4)", {}, true},
        {"cmb_prop_volume", 0}}},
      {"servo 2 back to no channel enables its settings unchecked",
       {{"chk_cv006(5)", true}, {"cmb_servo_direkt(3)", 4}},
       {"cmb_servo_direkt(3)", 0},
       {{"chk_cv006(5)", false, true}, {"sli_servo(6)", {}, true}}},
      {"a ZRB-2 channel box takes its channel from the lists",
       {{"cmb_servo_direkt(0)", 5},
        {"cmb_fahrsound_2", 3},
        {"cmb_zrb_motor(1)", 3},
        {"chk_cv005(1)", true}},
       {"chk_cv700(2)", true},
       {{"cmb_servo_direkt(0)", 0},
        {"cmb_fahrsound_2", 0},
        {"cmb_zrb_motor(1)", 0},
        {"chk_cv005(1)", false}}},
      {"multiswitch 2 takes channel 4",
       {{"chk_cv700(3)", true}, {"chk_cv476(7)", true}},
       {"chk_cv008(3)", true},
       {{"chk_cv700(3)", false}, {"chk_cv476(7)", false}, {"Label6(0)", {}, true}}},
      {"servo 1 sequence switches the servo output off",
       {{"chk_cv005(6)", true}, {"cmb_servo_direkt(2)", 6}},
       {"chk_cv009(0)", true},
       {{"chk_cv005(6)", false}, {"cmb_servo_direkt(2)", 0}}},
      {"S-BUS brings channels 7 to 16",
       {{"chk_cv477(5)", true}},
       {"chk_cv476(1)", true},
       {{"chk_cv477(5)", false},
        {"xts_prop", {}, {}, true, 15},
        {"cmb_servo_direkt(0)", {}, {}, {}, 19},
        {"chk_cv148(0)", {}, {}, true},
        {"cmb_sbus(0)", {}, true},
        {"cmd_reset(5)", {}, true}}},
      {"the last serial bus off removes channels 7 to 16",
       {{"chk_cv476(1)", true},
        {"cmb_prop_volume", 12},
        {"cmb_fahrsound_2", 5},
        {"cmb_servo_direkt(4)", 18}},
       {"chk_cv476(1)", false},
       {{"cmb_prop_volume", 0},
        {"cmb_fahrsound_2", 5},
        {"cmb_servo_direkt(4)", 0},
        {"chk_cv148(0)", {}, {}, false},
        {"cmb_sbus(3)", {}, false}}},
      {"Bluetooth ends the serial bus, and with it channels 7 to 16",
       {{"chk_cv476(1)", true}, {"cmb_prop_volume", 12}},
       {"chk_cv477(4)", true},
       {{"chk_cv476(1)", false}, {"cmb_prop_volume", 0, {}, {}, 7}, {"xts_prop", {}, {}, true, 5}}},
      {"the serial bus on servo 1's connector takes servo 1",
       {{"chk_cv005(6)", true}},
       {"chk_cv476(5)", true},
       {{"chk_cv005(6)", false, false}, {"chk_cv009(0)", false, false}}},
      {"steering on channel 2 moves its inversion box",
       {},
       {"chk_cv476(0)", true},
       {{"chk_cv142(1)", {}, true}, {"chk_cv142(8)", {}, false}}},
      {"danger brake light brings brake light afterglow",
       {},
       {"chk_cv472(1)", true},
       {{"chk_bremslichtnachleuchten", true}, {"chk_cv476(3)", {}, true}}},
      {"no danger brake light: no hazard lights after it",
       {{"chk_cv472(1)", true}, {"chk_cv476(3)", true}},
       {"chk_bremslichtnachleuchten", false},
       {{"chk_cv472(1)", false}, {"chk_cv476(3)", false, false}}},
      {"cruise control only forward needs cruise control",
       {{"chk_cv475(0)", true}, {"chk_cv472(2)", true}},
       {"chk_cv475(0)", false},
       {{"chk_cv472(2)", false, false}}},
      {"driving sound 2 switching excludes its own start on throttle",
       {{"chk_cv470(4)", true}},
       {"chk_cv470(5)", true},
       {{"chk_cv470(4)", false, false},
        {"chk_cv470(6)", {}, true},
        {"txt_cv(94)", {}, false},
        {"Label1(186)", {}, false}}},
      {"no steering inertia: no interval steering",
       {{"chk_cv477(3)", true}},
       {"opt_cv_473(4)", true},
       {{"chk_cv477(3)", false, false}, {"opt_cv_473(5)", false}}},
      {"servo options mirror on the sequence page",
       {},
       {"opt_servo1_s(1)", true},
       {{"opt_servo1(1)", true}, {"opt_servo1(0)", false}}},
      {"the motor mode follows its direct control",
       {{"cmb_servo_direkt(6)", 4}},
       {"opt_ir_servo1(4)", true},
       {{"cmb_servo_direkt(6)", 0}, {"opt_ir_servo1(5)", false}}},
      {"the ZRB-2 pump list shows its power field only without a channel",
       {},
       {"cmb_zrb_motor(1)", 5},
       {{"txt_cv(698)", {}, {}, false}, {"Label1(216)", {}, {}, false}}},
      {"random sound minimum raises the maximum",
       {{"txt_cv(111)", std::string("10")}},
       {"txt_cv(110)", std::string("20")},
       {{"txt_cv(111)", std::string("20")}}},
      {"random sound maximum lowers the minimum",
       {{"txt_cv(122)", std::string("30")}},
       {"txt_cv(123)", std::string("5")},
       {{"txt_cv(122)", std::string("5")}}},
      {"a battery preset fills both thresholds and stays chosen",
       {},
       {"cmb_akku", 15},
       {{"txt_cv(213)", std::string("7,5")},
        {"txt_cv(212)", std::string("6,6")},
        {"cmb_akku", 15}}},
      {"typing a threshold means own values",
       {{"cmb_akku", 3}},
       {"txt_cv(212)", std::string("12")},
       {{"cmb_akku", 0}, {"txt_cv(213)", std::string("13,2")}}},
      {"leaving a threshold with the preset's own value keeps the preset",
       {{"cmb_akku", 15}},
       {"txt_cv(213)", std::string("7.5")},
       {{"cmb_akku", 15}}},
      {"multiswitch type with 12 switches",
       {},
       {"cmb_nautic_typ", 5},
       {{"pic_nautic(11)", {}, true, true},
        {"pic_nautic(12)", {}, false, false},
        {"Label4(11)", {}, {}, true},
        {"Label4(12)", {}, {}, false},
        {"uctr_funktion(18)", {}, {}, false},  // position 12
        {"chk_nautic_memory(12)", {}, {}, false},
        {"pic_nautic2(12)", {}, {}, true},  // the other multiswitch keeps its type
        {"fra_config(24)", {}, {}, false}}},
      {"the manual multiswitch type shows its frame",
       {},
       {"cmb_nautic2_typ", 13},
       {{"pic_nautic2(23)", {}, {}, true}, {"fra_config(27)", {}, {}, true}}},
      {"a combined front light uses both parameter fields of its output",
       {},
       {"uctr_ausgang(0)", 17},
       {{"txt_cv(174)", std::string("40"), {}, true},
        {"txt_cv(186)", std::string("50"), {}, true},
        {"txt_cv(175)", {}, {}, false}}},
      {"a flashing output uses field A only",
       {{"uctr_ausgang(13)", 17}},
       {"uctr_ausgang(13)", 2},
       {{"txt_cv(641)", {}, {}, true}, {"txt_cv(651)", {}, {}, false}}},
      {"indicators have parameter fields only in American indicator mode",
       {{"uctr_ausgang(2)", 13}},
       {"chk_cv005(3)", true},
       {{"txt_cv(176)", std::string("20"), {}, true}, {"txt_cv(188)", {}, {}, false}}},
      {"control pad type 0 hides and clears four pickers",
       {{"cmb_pad_typ(0)", 1}, {"uctr_funktion(288)", 12}},
       {"cmb_pad_typ(0)", 0},
       {{"uctr_funktion(288)", 0, {}, false},
        {"Line1(21)", {}, {}, false},
        {"uctr_funktion(289)", {}, {}, true}}},
      {"narrower servo travel pulls the position back in",
       {{"chk_cv006(4)", true}, {"sli_servo(0)", 2300}},
       {"chk_servoweg(0)", false},
       {{"sli_servo(0)", 2000}, {"chk_cv006(4)", false}}},
      {"the light switch ranges hide unused rows",
       {},
       {"cmb_lichtschalter(0)", 2},
       {{"tab_ls(15)", {}, {}, false}, {"tab_ls(29)", {}, {}, true}}},
      {"the light switch reset button",
       {{"cmb_lichtschalter(0)", 2}, {"tab_ls(1)", false}},
       {"cmd_reset(3)", 0},
       {{"cmb_lichtschalter(0)", 0}, {"tab_ls(15)", {}, {}, true}, {"tab_ls(1)", false}}},
  };
  for (const RuleCase& c : cases) {
    Page fresh;
    for (const auto& [control, value] : c.before)
      ASSERT_TRUE(fresh.edit(control, value).accepted) << c.label << ": " << control;
    ASSERT_TRUE(fresh.edit(c.edit.first, c.edit.second).accepted) << c.label;
    check(fresh, c.after, c.label);
  }
}

// An output's brightness list and fields say what they mean for its type, before the setting.
TEST_F(ConfigEdit, OutputRowTipsFollowTheOutputType) {
  const auto tip = [&](const char* control) {
    return control_tool_tip(project, s.session.texts, *ControlId::parse(control));
  };
  edit("uctr_ausgang(0)", 17);
  EXPECT_EQ(tip("cmb_pwm(0)"), "<350> <411>\n<1003> 162");
  EXPECT_EQ(tip("txt_cv(174)"), "<350> <412> (0-100%)\n<1003> 174");
  EXPECT_EQ(tip("txt_cv(186)"), "<350> <413> (0-100%)\n<1003> 186");
  edit("uctr_ausgang(0)", 2);
  EXPECT_EQ(tip("cmb_pwm(0)"), "<1003> 162");
  EXPECT_EQ(tip("txt_cv(174)"), "<109>\n<1003> 174");
  EXPECT_EQ(tip("txt_cv(213)"), "<1003> 213");
}

// A remark belongs to the generic output types: it is kept on one line, marks the project,
// asks for the function names again, and goes when the output gets another type.
TEST_F(ConfigEdit, OutputRemarksFollowTheOutputType) {
  EXPECT_FALSE(edit("txt_a_name(3)", std::string("Cab light")).accepted);  // no type yet
  EXPECT_FALSE(state("txt_a_name(3)").visible);
  edit("uctr_ausgang(3)", 1);
  EXPECT_TRUE(state("txt_a_name(3)").visible);
  project.changed = false;
  const EditResult r = edit("txt_a_name(3)", std::string("Cab\r\nlight"));
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(project.outputRemarks[3], "Cab  light");
  EXPECT_TRUE(project.changed);
  EXPECT_TRUE(r.refresh & static_cast<unsigned>(Refresh::FunctionNames));
  edit("uctr_ausgang(3)", 5);
  EXPECT_EQ(project.outputRemarks[3], "");
  EXPECT_FALSE(state("txt_a_name(3)").visible);
}

TEST_F(ConfigEdit, StageCountsRedistributeTheBoundaries) {
  project.cv.set(44, 127);
  edit("cmb_fg_vw", 2);
  edit("cmb_fg_rw", 1);
  std::vector<int> boundaries;
  for (int cv = 16; cv <= 23; ++cv) boundaries.push_back(project.cv.integer(cv));
  EXPECT_EQ(boundaries, (std::vector<int>{169, 212, 255, 255, 63, 0, 0, 0}));
}

TEST_F(ConfigEdit, ReportsEveryChangedControlAndMarksTheProjectOnce) {
  edit("chk_cv005(1)", true);
  project.changed = false;
  s.host.statuses.clear();
  EditResult r = edit("chk_cv005(4)", true);
  std::vector<std::string> names;
  for (const ControlChange& change : r.changes) names.push_back(change.id.text());
  for (const char* expected : {"chk_cv005(4)", "chk_cv005(1)", "uctr_funktion(54)", "Label4(0)"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  EXPECT_TRUE(project.changed);
  EXPECT_EQ(s.host.statuses.size(), 1u);
  // In the order a reader meets the settings: by CV and bit, controls without a setting last.
  std::vector<std::tuple<bool, int, int>> order;
  for (const ControlChange& change : r.changes) {
    const auto [cv, bit] = setting_of(*control_spec(change.id));
    order.push_back({cv == 0, cv, bit});
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  // The Edit menu names the step after the edited box, a reset after the first setting it
  // changed.
  EXPECT_EQ(r.stepName, "<72>");
  const std::string typeStep = edit("uctr_ausgang(0)", 5).stepName;
  const EditResult reset = edit("cmd_reset(17)", 0);
  ASSERT_FALSE(reset.changes.empty());
  EXPECT_EQ(reset.changes.front().id.text(), "uctr_ausgang(0)");
  EXPECT_EQ(reset.stepName, typeStep);

  // An option set to "no" chooses nothing: nothing changes, not even by its rules.
  edit("chk_cv477(3)", true);
  project.changed = false;
  const EditResult unchosen = edit("opt_cv_473(4)", false);
  EXPECT_TRUE(unchosen.accepted);
  EXPECT_TRUE(unchosen.changes.empty());
  EXPECT_FALSE(project.changed);
  EXPECT_EQ(state("chk_cv477(3)").value, ControlValue(true));

  project.loading = true;
  project.changed = false;
  edit("chk_cv005(1)", true);
  EXPECT_FALSE(project.changed);
}

TEST_F(ConfigEdit, RefusesValuesNoControlCanHold) {
  struct Case {
    const char* control;
    ControlValue value;
  };
  for (const Case& c : std::vector<Case>{{"cmb_prop_volume", 7},  // channels 7..16 need a bus
                                         {"cmb_akku", 23},
                                         {"sli_servo(0)", 2100},
                                         {"sli_servo(10)", 0},
                                         {"uctr_funktion(6)", 999},
                                         {"uctr_funktion(264)", 124},  // calls itself
                                         {"uctr_ausgang(0)", -1},
                                         {"no_such_control", 1}}) {
    const CvSettings before = project.cv;
    EXPECT_FALSE(edit(c.control, c.value).accepted) << c.control;
    EXPECT_EQ(project.cv, before) << c.control;
  }
}

TEST_F(ConfigEdit, RecordingHintComesOncePerRun) {
  edit("chk_cv007(0)", true);
  edit("chk_cv007(0)", false);
  EditResult again = edit("chk_cv007(0)", true);
  ASSERT_EQ(s.host.messages.size(), 1u);
  EXPECT_EQ(s.host.messages[0].text, "<406>\n\n<407>\n\n<408>");
  EXPECT_TRUE(again.notices.empty());
}

TEST_F(ConfigEdit, SliderLabelsShowMillisecondsAndMarkValuesOutsideTheNormalTravel) {
  edit("chk_cv006(4)", true);
  edit("sli_servo(2)", 2100);
  const ControlState label = state("lab_servo(2)");
  EXPECT_EQ(label.text, "2,100 ms");
  EXPECT_TRUE(label.outsideNormal);
  EXPECT_EQ(state("sli_servo(2)").maximum, 2300);
}

}  // namespace
}  // namespace sonarik
