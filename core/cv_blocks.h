// Settings that come in runs: the function pickers with the settings that hold their
// functions, and the proportional channels' blocks of function and threshold settings. The
// catalogue's runs are stated here once; pickers, the image and the page derive theirs from it.
#pragma once

#include <span>

namespace sonarik {

// Pickers `firstPicker`..`lastPicker` hold their functions in consecutive settings from
// `firstCv` on.
struct PickerRun {
  int firstPicker = 0, lastPicker = 0, firstCv = 0;
  int last_cv() const { return firstCv + lastPicker - firstPicker; }
};
std::span<const PickerRun> picker_runs();

// Proportional channels 2..16 come in three blocks, each channel with 12 function settings
// (one per picker) and 4 threshold settings.
inline constexpr int kFirstPropChannel = 2, kLastPropChannel = 16;
inline constexpr int kFunctionsPerChannel = 12, kThresholdsPerChannel = 4;
struct ChannelBlock {
  int firstChannel = 0, lastChannel = 0;
  int firstFunctionCv = 0, firstThresholdCv = 0, firstPicker = 0;
  constexpr int channel_count() const { return lastChannel - firstChannel + 1; }
  constexpr int last_function_cv() const {
    return firstFunctionCv + channel_count() * kFunctionsPerChannel - 1;
  }
  constexpr int last_threshold_cv() const {
    return firstThresholdCv + channel_count() * kThresholdsPerChannel - 1;
  }
};
std::span<const ChannelBlock> channel_blocks();

// The serial bus's channels 1..16 each take the proportional channel in one setting from
// CV790 on.
inline constexpr int kFirstSerialBusChannelCv = 790, kSerialBusChannels = 16;

// Channel c's first function setting, first threshold setting and first picker; 0 for a
// channel outside 2..16.
int channel_function_cv(int channel);
int channel_threshold_cv(int channel);
int channel_first_picker(int channel);

}  // namespace sonarik
