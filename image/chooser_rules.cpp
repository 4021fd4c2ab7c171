#include "image/chooser_rules.h"

#include "core/cv_blocks.h"
#include "core/cv_settings.h"
#include "core/language_table.h"

namespace sonarik {
namespace {

bool servo1_output(const CvSettings& cv) {
  return cv.bit(5, 6) && !cv.bit(476, 5);
}
bool servo2_output(const CvSettings& cv) {
  return cv.bit(5, 7);
}
bool servo1_sequence(const CvSettings& cv) {
  return cv.bit(9, 0) && !cv.bit(476, 5);
}
bool servo2_sequence(const CvSettings& cv) {
  return cv.bit(9, 1);
}

// Servo functions are offered only while the servo (or its sequence) is switched on; servo 1
// is also taken away while its connector carries the serial bus instead (CV476 bit 5).
struct ConditionalOptions {
  int first, last;
  bool (*offered)(const CvSettings&);
};
constexpr ConditionalOptions kConditionalOptions[] = {
    {79, 82, servo1_output},
    {83, 86, servo2_output},
    {87, 87, servo1_sequence},
    {88, 88, servo2_sequence},
};

constexpr int kFirstMultiFunction = 124;
constexpr int kFirstFunctionSequence = 130;
constexpr int kFunctionSequenceCount = 8;

// A multi-function or a function sequence must not call itself.
std::optional<int> self_call(const FunctionPicker& picker) {
  if (picker.window != PickerWindow::Main) return std::nullopt;
  int offset = picker.number - kFirstMultiFunctionPicker;
  if (offset >= 0 && offset < kMultiFunctionCount * kPickersPerMultiFunction)
    return kFirstMultiFunction + offset / kPickersPerMultiFunction;
  if (picker.number == kFunctionSequencePicker && picker.shownFunctionSequence >= 1 &&
      picker.shownFunctionSequence <= kFunctionSequenceCount)
    return kFirstFunctionSequence + picker.shownFunctionSequence - 1;
  return std::nullopt;
}

// Positions whose memory box lives in CV 353 (multiswitch 1) or 357 (multiswitch 2) count
// from bit 0 of that CV upwards, eight per CV, towards lower CV numbers.
constexpr int kChannelFrameCaption = 95;
constexpr int kMultiswitch1MemoryCv = 353;
constexpr int kMultiswitch2MemoryCv = 357;

std::string claimed_by_list(int channel, const LanguageTable& texts, int text) {
  return "Prop #" + std::to_string(channel) + " " + texts.text(text);
}

// A channel that a fixed use claims (steering, a multiswitch, a control pad, ...) cannot carry
// the page's functions; the last claim that holds is the one the page names.
struct CheckBoxClaim {
  int channel, cv, bit, text;
};
constexpr CheckBoxClaim kCheckBoxClaims[] = {
    {2, 476, 0, 666}, {3, 5, 4, 498},   {3, 5, 1, 499},   {3, 476, 6, 700},
    {4, 8, 3, 500},   {4, 476, 7, 701}, {6, 477, 4, 721},
};

// Lists that pick a channel for a continuous control; `rowOffset` is the row of channel 0.
struct ListClaim {
  int cvs[7];
  int rowOffset, text;
};
constexpr ListClaim kListClaims[] = {
    {{216}, 0, 524},                                   // direct volume
    {{344, 345, 322, 323, 1104, 1105, 1109}, 2, 528},  // direct servo control
    {{95}, 0, 497},                                    // driving sound 2 speed
    {{693, 694}, 0, 525},                              // extension module motor and pump
};

bool list_claims(const CvSettings& cv, const ListClaim& claim, int channel) {
  for (int number : claim.cvs)
    if (number != 0 && cv.integer(number) == channel + claim.rowOffset) return true;
  return false;
}

}  // namespace

std::bitset<kFunctionCount> enabled_functions(const CvSettings& cv, const FunctionPicker& picker) {
  std::bitset<kFunctionCount> enabled;
  for (int f = 0; f < kFunctionCount; ++f) enabled[f] = function_group(f) != FunctionGroup::Hidden;
  for (const ConditionalOptions& options : kConditionalOptions)
    for (int f = options.first; f <= options.last; ++f) enabled[f] = options.offered(cv);
  if (std::optional<int> itself = self_call(picker)) enabled[*itself] = false;
  return enabled;
}

std::optional<CvBit> memory_box_bit(int picker) {
  int position = picker - kFirstMultiswitch1Picker;
  int memoryCv = kMultiswitch1MemoryCv;
  if (position >= kMultiswitchPositions) {
    position = picker - kFirstMultiswitch2Picker;
    memoryCv = kMultiswitch2MemoryCv;
  }
  if (position < 0 || position >= kMultiswitchPositions) return std::nullopt;
  return CvBit{memoryCv - position / 8, position % 8};
}

std::optional<bool> apply_memory_rule(CvSettings& cv, int picker, int function) {
  std::optional<CvBit> box = memory_box_bit(picker);
  if (!box) return std::nullopt;
  bool allowed = function_allows_memory(function);
  if (!allowed) cv.set_bit(box->cv, box->bit, false);
  return allowed;
}

ChannelAvailability channel_availability(const CvSettings& cv, const LanguageTable& texts,
                                         int channel) {
  ChannelAvailability page;
  if (channel < kFirstPropChannel || channel > kLastPropChannel) return page;
  page.firstPicker = channel_first_picker(channel);
  // The text ends in "#": the channel number follows it ("Proportional channel #3").
  page.frameCaption = texts.text(kChannelFrameCaption) + std::to_string(channel);
  // Whether the channel is taken must not depend on the language: a missing text would
  // otherwise leave a claimed channel open for the page's functions.
  bool claimed = false;
  for (const CheckBoxClaim& claim : kCheckBoxClaims) {
    if (claim.channel != channel || !cv.bit(claim.cv, claim.bit)) continue;
    claimed = true;
    page.unavailableReason = texts.text(claim.text);
  }
  for (const ListClaim& claim : kListClaims) {
    if (!list_claims(cv, claim, channel)) continue;
    claimed = true;
    page.unavailableReason = claimed_by_list(channel, texts, claim.text);
  }
  page.pickersEnabled = !claimed;
  return page;
}

}  // namespace sonarik
