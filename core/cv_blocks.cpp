#include "core/cv_blocks.h"

#include <array>

namespace sonarik {
namespace {

constexpr std::array<ChannelBlock, 3> kChannelBlocks = {{
    {2, 4, 220, 130, 84},
    {5, 10, 512, 590, 120},
    {11, 16, 806, 878, 192},
}};

constexpr int block_last_picker(const ChannelBlock& b) {
  return b.firstPicker + b.channel_count() * kFunctionsPerChannel - 1;
}

constexpr std::array<PickerRun, 11> kPickerRuns = {{
    {6, 29, 50},    // multiswitch 1 positions
    {30, 53, 360},  // multiswitch 2 positions
    {54, 83, 270},  // EKMFA rows (A then D)
    {kChannelBlocks[0].firstPicker, block_last_picker(kChannelBlocks[0]),
     kChannelBlocks[0].firstFunctionCv},
    {kChannelBlocks[1].firstPicker, block_last_picker(kChannelBlocks[1]),
     kChannelBlocks[1].firstFunctionCv},
    {kChannelBlocks[2].firstPicker, block_last_picker(kChannelBlocks[2]),
     kChannelBlocks[2].firstFunctionCv},
    {264, 275, 710},   // multi-functions
    {277, 324, 903},   // control pad 1
    {325, 388, 1024},  // digital switch
    {389, 436, 960},   // control pad 2
    {437, 437, 125},   // start-up function
}};

const ChannelBlock* block_of(int channel) {
  for (const ChannelBlock& b : kChannelBlocks)
    if (channel >= b.firstChannel && channel <= b.lastChannel) return &b;
  return nullptr;
}

}  // namespace

std::span<const PickerRun> picker_runs() {
  return kPickerRuns;
}

std::span<const ChannelBlock> channel_blocks() {
  return kChannelBlocks;
}

int channel_function_cv(int channel) {
  const ChannelBlock* b = block_of(channel);
  return b ? b->firstFunctionCv + kFunctionsPerChannel * (channel - b->firstChannel) : 0;
}

int channel_threshold_cv(int channel) {
  const ChannelBlock* b = block_of(channel);
  return b ? b->firstThresholdCv + kThresholdsPerChannel * (channel - b->firstChannel) : 0;
}

int channel_first_picker(int channel) {
  const ChannelBlock* b = block_of(channel);
  return b ? b->firstPicker + kFunctionsPerChannel * (channel - b->firstChannel) : 0;
}

}  // namespace sonarik
