// The rule tables against the page: every bit, list and setting a rule names has the control
// the rule expects, so a mistyped number fails here instead of doing nothing in the window.
#include "image/config_rule_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cv_settings.h"

namespace sonarik {
namespace {

std::string named(const CvBit& bit) {
  return "CV" + std::to_string(bit.cv) + "." + std::to_string(bit.bit);
}

// A box of that bit (a box beside a field for bit -1), or any box of the setting.
bool has_box(const CvBit& box) {
  for (const ControlId& id : config_controls()) {
    const ControlSpec& shape = *control_spec(id);
    if (shape.kind == ControlKind::CheckBox && shape.cv == box.cv &&
        (box.bit == kAnyBit || shape.bit == box.bit))
      return true;
  }
  return false;
}

bool has_kind(int cv, ControlKind kind) {
  const std::optional<ControlId> id = control_for_cv(cv);
  return id && control_kind(*id) == kind;
}

TEST(ConfigRuleTables, EveryRuleNamesControlsThePageHas) {
  for (const BitRule& rule : bit_rules()) {
    for (const CvBit& box : rule.boxes) {
      if (rule.edge == BitEdge::Chosen) {
        const std::optional<ControlId> option = control_for_cv_bit(box.cv, box.bit, true);
        EXPECT_TRUE(option && control_kind(*option) == ControlKind::Option) << named(box);
      } else {
        EXPECT_TRUE(has_box(box)) << named(box);
      }
    }
    if (rule.when) {
      EXPECT_TRUE(has_box({rule.when->cv, rule.when->bit})) << "when " << rule.when->cv;
    }
    for (const BitAction& action : rule.actions) {
      if (action.effect == BitEffect::Uncheck || action.effect == BitEffect::Check) {
        EXPECT_TRUE(has_box(action.target)) << named(action.target);
      }
      if (action.effect == BitEffect::ListToNone) {
        EXPECT_TRUE(has_kind(action.target.cv, ControlKind::List)) << action.target.cv;
      }
      if (action.effect == BitEffect::TakeChannel) {
        EXPECT_NE(channel_role_of(action.target.cv, action.target.bit), nullptr)
            << named(action.target);
      }
    }
  }
  for (const ChannelRoleRow& role : channel_role_rows()) {
    if (role.bit < 0) {
      EXPECT_TRUE(has_kind(role.cv, ControlKind::List)) << role.cv;
    } else {
      EXPECT_TRUE(has_box({role.cv, role.bit})) << named({role.cv, role.bit});
    }
    for (int list : role.freesLists) {
      const ChannelRoleRow* freed = channel_role_of(list, -1);
      EXPECT_TRUE(freed && freed != &role) << role.cv << " frees " << list;
    }
  }
  for (const EnablingRule& rule : enabling_rules())
    for (int cv = rule.firstCv; cv <= rule.lastCv; ++cv) {
      const bool whole = rule.bit == -1 && (has_kind(cv, ControlKind::NumberField) ||
                                            has_kind(cv, ControlKind::List));
      EXPECT_TRUE(whole || has_box({cv, rule.bit})) << "CV" << cv;
    }
}

// Every channel's holders as the page shows them: a list's row past its sources, a fixed box.
TEST(ConfigRuleTables, RolesHoldTheirChannels) {
  CvSettings cv;
  cv.set(322, 5);          // servo 1's direct control: "-", two sources, then channel 3
  cv.set(216, 4);          // the volume on channel 4
  cv.set_bit(5, 4, true);  // multiswitch 1 on channel 3
  cv.set_bit(700, 0, true);
  const std::vector<ChannelRole> roles = channel_roles(cv);
  const std::vector<ChannelRole> expected = {{ControlId{"cmb_servo_direkt", 2}, 3},
                                             {ControlId{"cmb_prop_volume"}, 4},
                                             {ControlId{"chk_cv005", 4}, 3},
                                             {ControlId{"chk_cv700", 0}, 1}};
  EXPECT_EQ(roles, expected);
}

}  // namespace
}  // namespace sonarik
