// The configuration page's rules as data over settings: what checking or unchecking a box does
// to other settings, which channel every role holds and from whom it takes it, and which
// settings' controls apply only while another setting allows them. The page's controls are
// found through the settings they show; their object names are not the keys of these rules.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "image/chooser_rules.h"
#include "image/config_controls.h"
#include "image/config_page_rules.h"

namespace sonarik {

inline constexpr int kAnyBit = -2;  // a rule on every box of a setting

// When a rule runs: after every edit of its box, only when the edit checks or unchecks it, or
// when an option chooses the bit.
enum class BitEdge { Any, On, Off, Chosen };

// What a rule does, in the order its row lists it.
enum class BitEffect {
  Uncheck,            // the box of `target`
  Check,              // the box of `target`
  ListToNone,         // the list of setting `target.cv` shows its first row
  TakeChannel,        // the box of `target` takes its channel from the other roles
  ApplyOutputTypes,   // the outputs' fields follow their types again
  DropExtraChannels,  // without a serial bus the channel lists lose rows of channels 7..16
  FollowMemoryRule,   // the multiswitch memory boxes follow their positions' functions
  RecordingHint,      // the recording hint, once per run
};

struct BitAction {
  BitEffect effect;
  CvBit target{};
};

// A rule on the boxes (or the option) of the bits `boxes`: when an edit of one of them meets
// `edge` and, if given, bit `when` is in its state as the rule runs, the actions run in order.
struct BitRule {
  std::vector<CvBit> boxes;
  BitEdge edge = BitEdge::Any;
  std::optional<CvBitState> when;
  std::vector<BitAction> actions;
};
std::span<const BitRule> bit_rules();

// The serial bus receivers (S-BUS, SUMD, i-BUS) and Bluetooth share one connector: checking one
// of these bits unchecks the others.
std::span<const CvBit> serial_bus_bits();

// Something that holds a proportional channel: a list whose rows from `firstChannelRow` on are
// channels 1.., or a box fixed to `channel` (an expansion box: channel bit + 1). Taking a
// channel frees it from the lists `freesLists` and, for a box, from the other boxes of it.
struct ChannelRoleRow {
  int cv = 0;
  int bit = -1;  // -1: a list
  int channel = 0;
  int firstChannelRow = 1;
  std::vector<int> freesLists;
  bool expansionBox = false;
  bool busChannels = false;  // a list that offers channels 7..16 while a serial bus is on
};
// Channels 1..6 come from the receiver; a serial bus brings channels up to 16.
inline constexpr int kChannelsWithoutBus = 6, kChannelsWithBus = 16;
std::span<const ChannelRoleRow> channel_role_rows();
// The role of a list or a box; nullptr for a setting that holds no channel.
const ChannelRoleRow* channel_role_of(int cv, int bit);
// The channel a role holds in this project; 0 for none.
int role_channel(const CvSettings& cv, const ChannelRoleRow& role);

// Something of the page that holds a proportional channel: a channel list's row or a box fixed
// to a channel.
struct ChannelRole {
  ControlId control;
  int channel = 0;
  bool operator==(const ChannelRole&) const = default;
};
// Every role that holds a channel in this project, lists first.
std::vector<ChannelRole> channel_roles(const CvSettings& cv);

// A setting's controls that apply (are enabled or shown) only while another setting allows it.
enum class Applies { Enabled, Visible };
enum class Allows { BitOn, BitOff, ExtraChannels, ValueZero };
struct EnablingRule {
  int firstCv = 0, lastCv = 0;
  int bit = kAnyBit;        // the controls of that bit; -1: the setting's whole-value control
  bool secondView = false;  // the setting's second control elsewhere on the page
  Applies applies = Applies::Enabled;
  Allows allows = Allows::BitOn;
  CvBit other{};
  ControlSet companions;  // labels that go with the controls
};
std::span<const EnablingRule> enabling_rules();
bool allowed(const CvSettings& cv, const EnablingRule& rule);

}  // namespace sonarik
