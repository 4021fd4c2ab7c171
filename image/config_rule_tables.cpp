#include "image/config_rule_tables.h"

#include <algorithm>
#include <array>

#include "core/cv_blocks.h"
#include "core/cv_settings.h"

namespace sonarik {
namespace {

BitAction act(BitEffect effect, int cv = 0, int bit = 0) {
  return {effect, {cv, bit}};
}
BitAction uncheck(int cv, int bit) {
  return act(BitEffect::Uncheck, cv, bit);
}
BitAction take_channel(int cv, int bit) {
  return act(BitEffect::TakeChannel, cv, bit);
}

// S-BUS, SUMD, i-BUS and Bluetooth on connector X2/6, in the order in which choosing one
// unchecks the others.
constexpr std::array<CvBit, 4> kSerialBuses = {{{476, 1}, {476, 2}, {477, 5}, {477, 4}}};
// The brake light's after-glow time; its box says it is not 0.
constexpr int kAfterGlowCv = 201;

std::vector<BitRule> build_bit_rules() {
  using E = BitEffect;
  const BitAction follow = act(E::FollowMemoryRule);
  std::vector<BitRule> rules = {
      // Starting the driving sound with the throttle and driving only while it is on exclude
      // each other.
      {{{5, 0}}, BitEdge::On, {}, {uncheck(479, 0)}},
      {{{5, 1}}, BitEdge::On, {}, {take_channel(5, 1)}},
      {{{5, 4}}, BitEdge::On, {}, {take_channel(5, 4)}},
      {{{5, kAnyBit}}, BitEdge::Any, {}, {act(E::ApplyOutputTypes)}},
      // A servo output and the servo's sequence exclude each other.
      {{{5, kAnyBit}}, BitEdge::Any, CvBitState{5, 6, true}, {uncheck(9, 0)}},
      {{{5, kAnyBit}}, BitEdge::Any, CvBitState{5, 7, true}, {uncheck(9, 1)}},
      {{{5, 1}, {5, 4}}, BitEdge::On, {}, {follow}},
      {{{479, 0}}, BitEdge::On, {}, {uncheck(5, 0)}},
      {{{9, kAnyBit}},
       BitEdge::Any,
       CvBitState{9, 0, true},
       {uncheck(5, 6), act(E::ListToNone, direct_servo_cv(2))}},
      {{{9, kAnyBit}},
       BitEdge::Any,
       CvBitState{9, 1, true},
       {uncheck(5, 7), act(E::ListToNone, direct_servo_cv(3))}},
      {{{8, kAnyBit}}, BitEdge::Any, CvBitState{8, 3, true}, {take_channel(8, 3)}},
      {{{8, 3}}, BitEdge::On, {}, {follow}},
  };
  for (int k = 0; k < kExpansionChannelBoxes; ++k)
    rules.push_back({{{700, k}}, BitEdge::On, {}, {take_channel(700, k), follow}});
  rules.push_back({{{476, 6}}, BitEdge::On, {}, {take_channel(476, 6)}});
  rules.push_back({{{476, 7}}, BitEdge::On, {}, {take_channel(476, 7)}});
  for (const CvBit& bus : kSerialBuses) {
    BitRule exclusive{{bus}, BitEdge::On, {}, {}};
    for (const CvBit& other : kSerialBuses)
      if (other.cv != bus.cv || other.bit != bus.bit)
        exclusive.actions.push_back(uncheck(other.cv, other.bit));
    rules.push_back(exclusive);
  }
  // The receivers on the bus bring channels 7..16 (Bluetooth brings none); the EasyBus takes
  // servo 1's connector.
  const std::vector<CvBit> buses = {{476, kAnyBit}, {477, 5}};
  rules.push_back({buses, BitEdge::Any, {}, {act(E::DropExtraChannels)}});
  rules.push_back({buses, BitEdge::Any, CvBitState{476, 5, true}, {uncheck(5, 6), uncheck(9, 0)}});
  rules.push_back({buses, BitEdge::Any, {}, {follow}});
  const std::vector<BitRule> more = {
      // The emergency brake light needs the after-glow; the hazard lights after it need it.
      {{{472, kAnyBit}}, BitEdge::Any, CvBitState{472, 1, true}, {act(E::Check, kAfterGlowCv, -1)}},
      {{{472, kAnyBit}}, BitEdge::Any, CvBitState{472, 1, false}, {uncheck(476, 3)}},
      {{{kAfterGlowCv, -1}}, BitEdge::Off, {}, {uncheck(472, 1)}},
      {{{475, kAnyBit}}, BitEdge::Any, CvBitState{475, 0, false}, {uncheck(472, 2)}},
      // Driving sound 2: one sound stopping the other replaces the start with the throttle,
      // and skipping the start and stop sounds needs it.
      {{{470, kAnyBit}}, BitEdge::Any, CvBitState{470, 5, true}, {uncheck(470, 4)}},
      {{{470, kAnyBit}}, BitEdge::Any, CvBitState{470, 5, false}, {uncheck(470, 6)}},
      {{{470, kAnyBit}}, BitEdge::Any, CvBitState{470, 4, true}, {uncheck(470, 5)}},
      {{{7, 0}}, BitEdge::On, {}, {act(E::RecordingHint)}},
      // Steering without inertia leaves no interval steering at standstill.
      {{{473, 4}}, BitEdge::Chosen, {}, {uncheck(477, 3)}},
  };
  rules.insert(rules.end(), more.begin(), more.end());
  return rules;
}

std::vector<ChannelRoleRow> build_channel_roles() {
  std::vector<int> servoLists;
  for (int k = 0; k < kDirectServoCount; ++k) servoLists.push_back(direct_servo_cv(k));
  const auto first = [&servoLists](int count, std::vector<int> more) {
    std::vector<int> lists(servoLists.begin(), servoLists.begin() + count);
    lists.insert(lists.end(), more.begin(), more.end());
    return lists;
  };
  constexpr int kVolume = 216, kSecondSound = kSecondDrivingSoundChannelCv;
  constexpr int kMotor1 = kExpansionMotorChannelCvs[0], kMotor2 = kExpansionMotorChannelCvs[1];
  std::vector<ChannelRoleRow> roles;
  // A servo's direct control: "-", two sources that are no channel, then the channels.
  for (int k = 0; k < kDirectServoCount; ++k)
    roles.push_back(
        {servoLists[k], -1, 0, 3, {kVolume, kSecondSound, kMotor1, kMotor2}, false, true});
  roles.push_back(
      {kVolume, -1, 0, 1, first(kDirectServoCount, {kSecondSound, kMotor2}), false, true});
  roles.push_back({kSecondSound, -1, 0, 1, first(6, {kVolume, kMotor1, kMotor2}), false, true});
  // The expansion module's lists stay at channels 1..6.
  roles.push_back({kMotor1, -1, 0, 1, first(4, {kVolume, kSecondSound, kMotor2}), false, false});
  roles.push_back({kMotor2, -1, 0, 1, first(4, {kVolume, kSecondSound, kMotor1}), false, false});
  // Multiswitch 1, the single-channel adapter and control pad 1 read channel 3; multiswitch 2
  // and control pad 2 read channel 4.
  for (const CvBit& box : {CvBit{5, 4}, CvBit{5, 1}, CvBit{476, 6}})
    roles.push_back({box.cv, box.bit, 3, 0, {}, false});
  for (const CvBit& box : {CvBit{8, 3}, CvBit{476, 7}})
    roles.push_back({box.cv, box.bit, 4, 0, {}, false});
  // The expansion module's box k takes channel k + 1 from every list but the volume's.
  for (int k = 0; k < kExpansionChannelBoxes; ++k)
    roles.push_back(
        {700, k, k + 1, 0, first(kDirectServoCount, {kSecondSound, kMotor1, kMotor2}), true});
  return roles;
}

std::vector<EnablingRule> build_enabling_rules() {
  const auto rule = [](int cv, int bit, Applies applies, Allows allows, CvBit other = {},
                       ControlSet companions = {}) {
    EnablingRule r;
    r.firstCv = r.lastCv = cv;
    r.bit = bit;
    r.applies = applies;
    r.allows = allows;
    r.other = other;
    r.companions = std::move(companions);
    return r;
  };
  // The serial bus's channel lists, with their captions and their reset button.
  EnablingRule busLists =
      rule(kFirstSerialBusChannelCv, -1, Applies::Enabled, Allows::ExtraChannels, {},
           ControlSet{{{"Label1", 226, 241}, {"cmd_reset", 5, 5}}});
  busLists.lastCv = kFirstSerialBusChannelCv + kSerialBusChannels - 1;
  // Channel 2's reversal is the channel page's while the steering is on Prop #2, the steering
  // frame's otherwise.
  EnablingRule steeringReversal = rule(142, 1, Applies::Enabled, Allows::BitOff, {476, 0});
  steeringReversal.secondView = true;
  return {
      // Channels 7..16 exist with a serial bus only.
      rule(142, 6, Applies::Visible, Allows::ExtraChannels),
      rule(142, 7, Applies::Visible, Allows::ExtraChannels),
      rule(148, kAnyBit, Applies::Visible, Allows::ExtraChannels),
      busLists,
      rule(142, 1, Applies::Enabled, Allows::BitOn, {476, 0}),
      steeringReversal,
      // The EasyBus takes servo 1's connector.
      rule(5, 6, Applies::Enabled, Allows::BitOff, {476, 5}),
      rule(9, 0, Applies::Enabled, Allows::BitOff, {476, 5}),
      rule(476, 3, Applies::Enabled, Allows::BitOn, {472, 1}),
      rule(472, 2, Applies::Enabled, Allows::BitOn, {475, 0}),
      rule(470, 6, Applies::Enabled, Allows::BitOn, {470, 5}),
      rule(470, 4, Applies::Enabled, Allows::BitOff, {470, 5}),
      rule(470, 5, Applies::Enabled, Allows::BitOff, {470, 4}),
      rule(94, -1, Applies::Enabled, Allows::BitOff, {470, 5}, ControlSet{{{"Label1", 185, 186}}}),
      rule(477, 3, Applies::Enabled, Allows::BitOff, {473, 4}),
      rule(698, -1, Applies::Visible, Allows::ValueZero, {694, 0},
           ControlSet{{{"Label1", 216, 216}}}),
  };
}

}  // namespace

std::span<const BitRule> bit_rules() {
  static const std::vector<BitRule> rules = build_bit_rules();
  return rules;
}

std::span<const CvBit> serial_bus_bits() {
  return kSerialBuses;
}

std::span<const ChannelRoleRow> channel_role_rows() {
  static const std::vector<ChannelRoleRow> roles = build_channel_roles();
  return roles;
}

const ChannelRoleRow* channel_role_of(int cv, int bit) {
  for (const ChannelRoleRow& role : channel_role_rows())
    if (role.cv == cv && role.bit == bit) return &role;
  return nullptr;
}

int role_channel(const CvSettings& cv, const ChannelRoleRow& role) {
  if (role.bit >= 0) return cv.bit(role.cv, role.bit) ? role.channel : 0;
  return std::max(0, cv.integer(role.cv) - role.firstChannelRow + 1);
}

std::vector<ChannelRole> channel_roles(const CvSettings& cv) {
  std::vector<ChannelRole> roles;
  for (const ChannelRoleRow& role : channel_role_rows())
    if (const int channel = role_channel(cv, role); channel > 0)
      roles.push_back(
          {role.bit < 0 ? *control_for_cv(role.cv) : *control_for_cv_bit(role.cv, role.bit, true),
           channel});
  return roles;
}

std::span<const EnablingRule> enabling_rules() {
  static const std::vector<EnablingRule> rules = build_enabling_rules();
  return rules;
}

bool allowed(const CvSettings& cv, const EnablingRule& rule) {
  switch (rule.allows) {
    case Allows::BitOn:
      return cv.bit(rule.other.cv, rule.other.bit);
    case Allows::BitOff:
      return !cv.bit(rule.other.cv, rule.other.bit);
    case Allows::ExtraChannels:
      return extra_channels(cv);
    case Allows::ValueZero:
      return cv.integer(rule.other.cv) == 0;
  }
  return true;
}

}  // namespace sonarik
