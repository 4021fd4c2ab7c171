// Which functions a picker may choose, what a multiswitch position's memory box may do, and
// whether a proportional channel is free for the channel page's functions.
#pragma once

#include <bitset>
#include <optional>
#include <string>

#include "image/function_catalogue.h"

namespace sonarik {

class CvSettings;
class LanguageTable;

enum class PickerWindow { Main, RemoteTrigger };

// A function picker: in the main window `uctr_funktion(number)` (6..437), in the remote trigger
// window its row 1..3.
struct FunctionPicker {
  PickerWindow window = PickerWindow::Main;
  int number = 0;
  int shownFunctionSequence = 1;  // picker 276: the sequence (1..8) the editor shows
};

// Main-window picker numbers the rules name.
inline constexpr int kFirstMultiswitch1Picker = 6;
inline constexpr int kFirstMultiswitch2Picker = 30;
inline constexpr int kMultiswitchPositions = 24;
inline constexpr int kFirstMultiFunctionPicker = 264;
inline constexpr int kPickersPerMultiFunction = 3;
inline constexpr int kMultiFunctionCount = 4;
inline constexpr int kFunctionSequencePicker = 276;

// The chooser's options that can be chosen for the picker. Numbers the chooser does not offer
// are never enabled.
std::bitset<kFunctionCount> enabled_functions(const CvSettings& cv, const FunctionPicker& picker);

// The memory box beside a multiswitch position: after `function` was chosen for main-window
// picker `picker`, a box that may not latch is unchecked. Returns whether the box is enabled, or
// nothing for a picker without a memory box.
std::optional<bool> apply_memory_rule(CvSettings& cv, int picker, int function);

// The setting and bit that hold the memory box of a multiswitch picker.
struct CvBit {
  int cv = 0;
  int bit = 0;
};
std::optional<CvBit> memory_box_bit(int picker);

// The proportional channel page for channel c (2..16).
struct ChannelAvailability {
  int firstPicker = 0;            // the twelve pickers of the channel start here
  std::string unavailableReason;  // why the channel is taken; empty while it is free
  std::string frameCaption;
  bool pickersEnabled = false;  // the channel is free
};
ChannelAvailability channel_availability(const CvSettings& cv, const LanguageTable& texts,
                                         int channel);

}  // namespace sonarik
