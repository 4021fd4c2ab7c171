#include "core/cv_catalogue.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/cv_blocks.h"
#include "core/cv_fill.h"
#include "core/text.h"

namespace sonarik {
namespace {

// Entry prototypes: the ways the CV section writes and reads its values.
CvEntry bits(unsigned mask, CvEditor editor = CvEditor::CheckBoxGroup) {
  CvEntry e;
  e.format = CvFormat::Bits;
  e.read = CvRead::Bits;
  e.mask = mask;
  e.editor = editor;
  return e;
}
CvEntry as_written(std::optional<double> empty) {
  CvEntry e;
  e.read = CvRead::AsWritten;
  e.emptyValue = empty;
  return e;
}
CvEntry read_as(CvRead read, CvEditor editor = CvEditor::None) {
  CvEntry e;
  e.read = read;
  e.editor = editor;
  return e;
}
CvEntry edited_by(CvEntry e, CvEditor editor) {
  e.editor = editor;
  return e;
}
CvEntry integer() {
  return read_as(CvRead::Integer);
}
CvEntry number() {
  return read_as(CvRead::Number);
}
CvEntry list(int size) {
  CvEntry e = read_as(CvRead::List, CvEditor::List);
  e.listSize = size;
  return e;
}
CvEntry function_number() {
  CvEntry e = read_as(CvRead::FunctionNumber, CvEditor::FunctionPicker);
  e.renumber = true;
  e.imageByte = CvImageByte::Function;
  return e;
}
// A setting the page edits with a servo slider; how the loader reads it is the entry's own.
CvEntry with_slider(CvEntry e, double low, double high, int extendedCv = 0, int extendedBit = 0) {
  e.editor = CvEditor::Slider;
  e.low = low;
  e.high = high;
  e.extendedRangeCv = extendedCv;
  e.extendedRangeBit = extendedBit;
  return e;
}
CvEntry slider(double low, double high, int extendedCv = 0, int extendedBit = 0) {
  return with_slider(read_as(CvRead::Slider), low, high, extendedCv, extendedBit);
}
CvEntry replacing(CvEntry e, std::optional<double> below, std::optional<double> above,
                  std::optional<double> equals, double fallback) {
  e.below = below;
  e.above = above;
  e.equals = equals;
  e.fallback = fallback;
  return e;
}
CvEntry negative_to_zero(CvEntry e) {
  e.negativeToZero = true;
  return e;
}
CvEntry decimal(CvFormat format, CvRead read, double low, double high, double fallback) {
  CvEntry e;
  e.format = format;
  e.read = read;
  e.low = low;
  e.high = high;
  e.fallback = fallback;
  e.editor = CvEditor::NumberField;
  e.fieldRange = CvFieldRange{low, high};
  return e;
}

// A number field of the page that accepts `low`..`high` when it is left; text `ending` closes
// its refusal (329 for the fields that hold a time in steps).
CvEntry in_field(CvEntry e, double low, double high, int ending = 330) {
  e.editor = CvEditor::NumberField;
  e.fieldRange = CvFieldRange{low, high, ending};
  return e;
}
// A number field of the page that takes any value.
CvEntry free_field(CvEntry e) {
  e.editor = CvEditor::NumberField;
  return e;
}
// How the image holds the setting in the byte of its own number.
CvEntry in_image(CvEntry e, CvImageByte byte) {
  e.imageByte = byte;
  return e;
}
CvEntry copied(CvEntry e) {
  return in_image(e, CvImageByte::Copy);
}
CvEntry checked(CvEntry e) {
  return in_image(e, CvImageByte::Checked);
}
CvEntry signed_byte(CvEntry e) {
  return in_image(e, CvImageByte::Signed);
}
CvEntry masked(CvEntry e) {
  return in_image(e, CvImageByte::Bits);
}

// The language text that names the setting beside its control on the page.
CvEntry titled(int caption, CvEntry e) {
  e.caption = caption;
  return e;
}
// The language text that names the image byte the setting fills; "{}" in it counts from the CV
// after `itemBase` (output 1 is CV150 with base 149).
CvEntry explained(int text, CvEntry e, int itemBase = 0) {
  e.explainText = text;
  e.explainItemBase = itemBase;
  return e;
}

// The start-up values that are not 0; every other setting starts at 0 (the throttle curves
// start as their reset button leaves them).
constexpr CvFill kStartupFills[] = {
    {6, 7, 1, {192}},
    {9, 9, 1, {128}},
    {470, 470, 1, {2}},
    {471, 471, 1, {192}},
    {478, 478, 1, {192}},
    {47, 47, 1, {20}},
    {94, 94, 1, {5}},
    {96, 96, 1, {1.5}},
    {97, 98, 1, {5, 150}},
    {124, 124, 1, {1}},
    {203, 203, 1, {20}},
    {215, 215, 1, {30}},
    {219, 219, 1, {10}},
    {265, 265, 1, {100}},
    // Servo sliders: positions mid-travel (range 1000..2000), speeds mid-range (1..20).
    {300, 318, 2, {1500}},
    {330, 340, 2, {1500}},
    {660, 678, 2, {1500}},
    {1090, 1100, 2, {1500}},
    {320, 321, 1, {10}},
    {342, 343, 1, {10}},
    {680, 681, 1, {10}},
    {1102, 1103, 1, {10}},
    {401, 402, 1, {10}},
    // The expansion module's speed (10..100) and monitoring threshold (5..100) start where the
    // loader would put a 0, so a new project saved and opened again keeps every value.
    {690, 690, 1, {100}},
    {692, 692, 1, {10}},
    {695, 697, 1, {100, 10, 90}},
    {1106, 1108, 1, {100, 100, 40}},
    {1110, 1110, 1, {40}},
    {1111, 1111, 1, {1}},
};

// Settings that share their byte with other editors: new project changes only the bits in
// `mask`, to `bits`.
struct CvBitChange {
  int cv;
  unsigned mask;
  unsigned bits;
};
constexpr CvBitChange kNewProjectBitChanges[] = {
    {4, 0b1100'1100, 0b1000'0000}, {5, 0b0011'0111, 0b0000'0100},   {8, 0b0000'1000, 0},
    {148, 0b0000'0011, 0},         {472, 0b1000'0000, 0b1000'0000}, {476, 0b0000'0001, 0b0000'0001},
};

constexpr CvPattern kMultiswitchTimings = {142.5, 187.5, 123.75, 142.5, 37.5, 101.25, 2, 8};

// The whole values new project writes; the settings it leaves out keep theirs.
constexpr CvFill kNewProjectFills[] = {
    // Two one-hot groups each: inertia off + steering inertia light; load control off +
    // handbrake medium.
    {473, 473, 1, {0b0010'0001}},
    {474, 474, 1, {0b0100'0001}},
    {10, 13, 1, {5, 5, 4, 4}},
    {14, 15, 1, {0}},
    {48, 48, 1, {0}},
    {209, 209, 1, {0}},
    {211, 211, 1, {2}},
    {16, 23, 1, {255, 190, 210, 230, 0, 70, 50, 30}},
    {24, 43, 1, {100, 200}},
    {44, 44, 1, {127}},
    {125, 125, 1, {0}},
    {220, 255, 1, {0}},
    {512, 583, 1, {0}},
    {806, 817, 1, {0}},
    {82, 89, 1, kMultiswitchTimings},
    {392, 399, 1, kMultiswitchTimings},
    {90, 90, 1, {0}},
    {400, 400, 1, {0}},
    {100, 107, 1, {0}},
    {351, 353, 1, {0}},
    {355, 357, 1, {0}},
    {108, 123, 1, {1, 250}},
    {126, 126, 1, {7539}},
    {162, 173, 1, {50}},  // list position 50 is 100 %
    {630, 633, 1, {50}},
    {174, 197, 1, {0}},
    {640, 643, 1, {0}},
    {650, 653, 1, {0}},
    {200, 201, 1, {0}},
    {202, 202, 1, {10}},
    {204, 208, 1, {15, 5, 50, 50, 70}},
    {210, 210, 1, {100}},
    {212, 213, 1, {5.0, 5.5}},
    {218, 218, 1, {20}},
    {260, 264, 1, {100, 100, 40, 10, 20}},
    {266, 267, 1, {240, 60}},
    {324, 325, 1, {100}},
    {346, 347, 1, {100}},
    {480, 487, 1, {50, 50, 2000, 50, 500, 2000, 1000, 500}},
    {698, 698, 1, {100}},
    {kFirstSerialBusChannelCv, kFirstSerialBusChannelCv + kSerialBusChannels - 1, 1, {0}},
    {902, 902, 1, {0}},
    {959, 959, 1, {0}},
};

// What the reset buttons write. The bus channels' button toggles the assignment as it stands,
// and the sequence buttons act on records, not settings: those groups are computed.
struct ResetFill {
  ResetGroup group;
  CvFill fill;
};
constexpr CvPattern kCurvePoints = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr CvPattern kChannelTiming = {60, 20, 20, 60};
constexpr ResetFill kResetFills[] = {
    {ResetGroup::TriggerDelays1, {480, 485, 1, {50, 50, 2000, 500, 500, 2000}}},
    {ResetGroup::TriggerDelays2, {486, 487, 1, {1000, 500}}},
    {ResetGroup::LightSwitch, {726, 727, 1, {0}}},
    {ResetGroup::LightSwitch,
     {728, 748, 2, {502, 470, 462, 454, 450, 449, 448, 0, 5120, 512, 7680}}},
    {ResetGroup::ThrottleCurve, {750, 789, 1, kCurvePoints}},
    {ResetGroup::Multiswitch1Functions, {50, 73, 1, {0}}},
    {ResetGroup::Multiswitch2Functions, {360, 383, 1, {0}}},
    {ResetGroup::EkmfaFunctions, {270, 299, 1, {0}}},
    {ResetGroup::DigitalSwitches, {1024, 1087, 1, {0}}},
    {ResetGroup::ControlPad1, {903, 950, 1, {0}}},
    {ResetGroup::ControlPad2, {960, 1007, 1, {0}}},
    {ResetGroup::OutputTypes, {150, 161, 1, {0}}},
    {ResetGroup::OutputTypes, {620, 623, 1, {0}}},
};

// Editor list sizes (the largest the lists grow to, with channels 7..16 present).
constexpr int kChannelList = 17;      // "-" and channels 1..16
constexpr int kServoSourceList = 19;  // "-", two special sources, channels 1..16
constexpr int kPwmList = 51;          // 0 %, 2 %, ... 100 %
constexpr int kBatteryList = 23;
constexpr std::nullopt_t none = std::nullopt;

class Builder {
 public:
  explicit Builder(std::vector<CvEntry>& out) : out_(out) {}
  Builder& run(int number) {
    run_ = number;
    return *this;
  }
  Builder& add(int cv, CvEntry e) {
    if (cv < 0) throw std::logic_error("CV" + std::to_string(cv) + " has no place in the store");
    e.cv = cv;
    e.run = run_;
    out_.push_back(e);
    return *this;
  }
  Builder& range(int first, int last, const CvEntry& e, int step = 1) {
    for (int cv = first; cv <= last; cv += step) add(cv, e);
    return *this;
  }
  // CV(a + i), CV(b + i) for i = 0..count-1, one pair after the other.
  Builder& pairs(int a, int b, int count, const CvEntry& e) {
    for (int i = 0; i < count; ++i) add(a + i, e).add(b + i, e);
    return *this;
  }

 private:
  std::vector<CvEntry>& out_;
  int run_ = 0;
};

CvEntry* find_row(std::vector<CvEntry>& all, int cv) {
  for (CvEntry& e : all)
    if (e.cv == cv) return &e;
  return nullptr;
}

// The row of a CV in the catalogue being built; every default names a setting of the file.
CvEntry& row_of(std::vector<CvEntry>& all, int cv) {
  if (CvEntry* e = find_row(all, cv)) return *e;
  throw std::logic_error("default for CV" + std::to_string(cv) + ", which the file does not hold");
}

void add_defaults(std::vector<CvEntry>& all) {
  for (const CvFill& fill : kStartupFills)
    for_each_fill_value(fill, [&](int cv, double v) { row_of(all, cv).startupValue = v; });
  for (const CvBitChange& change : kNewProjectBitChanges) {
    CvEntry& e = row_of(all, change.cv);
    e.newProjectValue = change.bits;
    e.newProjectMask = change.mask;
  }
  for (const CvFill& fill : kNewProjectFills)
    for_each_fill_value(fill, [&](int cv, double v) { row_of(all, cv).newProjectValue = v; });
  auto reset = [&all](ResetGroup group, const CvFill& fill) {
    for_each_fill_value(fill, [&](int cv, double v) {
      CvEntry& e = row_of(all, cv);
      e.resetGroup = group;
      e.resetValue = v;
    });
  };
  for (const ResetFill& row : kResetFills) reset(row.group, row.fill);
  // A channel's reset writes its four thresholds and clears its functions.
  for (const ChannelBlock& block : channel_blocks()) {
    reset(ResetGroup::ChannelTiming,
          {block.firstThresholdCv, block.last_threshold_cv(), 1, kChannelTiming});
    reset(ResetGroup::ChannelFunctions, {block.firstFunctionCv, block.last_function_cv(), 1, {0}});
  }
}

std::vector<CvEntry> build_catalogue() {
  std::vector<CvEntry> all;
  Builder b(all);
  CvEntry oneHot = bits(0xFF, CvEditor::OptionGroup);
  oneHot.read = CvRead::OneHotGroups;
  CvEntry notRead;
  notRead.format = CvFormat::Zero;
  notRead.read = CvRead::NotRead;
  CvEntry decoder = read_as(CvRead::DecoderCode, CvEditor::List);
  decoder.format = CvFormat::DecoderCode;
  CvEntry keptMinusOne = function_number();
  keptMinusOne.keepMinusOne = true;
  keptMinusOne.imageByte = CvImageByte::Computed;  // the multiswitch types re-order them
  CvEntry outputType = read_as(CvRead::OutputType, CvEditor::OutputTypePicker);
  const CvEntry minusOneToZero = replacing(integer(), none, none, -1, 0);
  const CvEntry speed = slider(1, 20);

  // The option bytes go into the image through their masks.
  const auto optionBits = [](unsigned mask) { return explained(2180, masked(bits(mask))); };
  b.run(1).add(4, optionBits(0xCF));
  b.run(2).add(5, optionBits(0xFF));
  b.run(3).range(6, 7, optionBits(0xFF));
  b.run(4).add(8, optionBits(0xFE));
  b.run(5).add(9, optionBits(0xFF));
  b.run(6).range(470, 471, optionBits(0xFE));
  b.run(7).add(472, optionBits(0xFF));
  b.run(8).range(473, 474, explained(2180, masked(oneHot)));
  b.run(9).range(475, 476, optionBits(0xFF));
  b.run(10).add(477, optionBits(0x7F));
  b.run(11).add(478, optionBits(0xFF));
  b.run(12).add(479, optionBits(0x1B));
  const CvEntry drivingThreshold = checked(as_written(1));
  b.run(13).add(10, explained(2181, titled(149, in_field(drivingThreshold, 2, 30))));
  b.add(11, explained(2182, titled(150, in_field(drivingThreshold, 1, 10))));
  b.add(12, explained(2183, titled(79, in_field(drivingThreshold, 1, 30))));
  b.add(13, explained(2184, titled(80, in_field(drivingThreshold, 1, 30))));
  b.run(14).add(48, list(kBatteryList));
  b.run(15)
      .add(94, explained(2185, titled(165, checked(in_field(number(), 0, 255)))))
      .add(95, explained(2186, copied(list(kChannelList))));
  b.run(16).add(96, titled(559, decimal(CvFormat::Decimal2, CvRead::LocaleDecimal, 1.0, 2.0, 1.5)));
  b.run(17).add(
      97, explained(2187,
                    titled(149, checked(in_field(replacing(integer(), 1, none, none, 5), 2, 30)))));
  b.add(98, titled(560, in_field(replacing(integer(), 60, none, none, 150), 60, 300)));
  b.run(18).pairs(50, 360, 24, keptMinusOne);
  // Multiswitch timings carry fractions; files written under a decimal-comma locale hold ",".
  CvEntry timingNumber = as_written(1);
  timingNumber.eitherDecimalMark = true;
  b.run(19).range(82, 87, in_field(timingNumber, 0, 255));
  b.add(88, in_field(timingNumber, 1, 3)).add(89, in_field(timingNumber, 4, 16));
  b.range(392, 399, free_field(timingNumber));
  b.run(20).add(90, decoder).add(400, decoder);
  const CvEntry namedBoxes = bits(0xFF, CvEditor::NamedBoxes);
  b.run(21).add(350, notRead).range(351, 353, namedBoxes).add(354, notRead);
  b.range(355, 357, namedBoxes);
  b.run(22).range(100, 107, explained(2188, masked(bits(0x0F, CvEditor::NamedBoxes)), 99));
  CvEntry timing = as_written(1);
  timing.read = CvRead::ChannelTiming;
  timing.editor = CvEditor::NumberField;
  timing.fieldRange = CvFieldRange{5, 100};  // the channels' switching thresholds
  b.run(23).range(108, 123, in_field(as_written(1), 1, 999, 329));
  for (const ChannelBlock& block : channel_blocks())
    b.range(block.firstThresholdCv, block.last_threshold_cv(), timing);
  b.run(24).add(142, explained(2189, copied(bits(0xFF))));
  b.add(148, explained(2190, copied(bits(0xFF))));
  // Outputs 13..16 follow outputs 1..12 in higher bytes; their items count on from 13.
  const CvEntry type = copied(outputType);
  b.run(25).range(150, 161, explained(2191, type, 149)).range(620, 623, explained(2191, type, 607));
  const CvEntry pwm = copied(replacing(list(kPwmList), none, none, -1, 0));
  b.run(26).range(162, 173, explained(2192, pwm, 161)).range(630, 633, explained(2192, pwm, 617));
  const CvEntry outputOption = copied(as_written(1));
  b.run(27).range(174, 185, explained(2193, in_field(outputOption, 0, 255), 173));
  b.range(186, 197, explained(2194, in_field(outputOption, 0, 255), 185));
  b.range(640, 643, explained(2193, free_field(outputOption), 627));
  b.range(650, 653, explained(2194, free_field(outputOption), 637));
  b.run(28).add(124, list(3));
  b.run(29).add(125, function_number());
  b.run(30).add(126, titled(714, free_field(minusOneToZero)));
  b.run(31).add(198, explained(2195, copied(namedBoxes)));
  b.add(199, explained(2196, copied(namedBoxes)));
  b.run(32).add(200, explained(2197, copied(in_field(integer(), 1, 255, 329))));
  b.add(201, in_field(integer(), 1, 255, 329));
  const CvEntry lightSetting = checked(as_written(1));
  b.run(33).add(202, explained(2198, titled(165, in_field(lightSetting, 0, 255))));
  b.add(203, explained(2199, titled(81, in_field(lightSetting, 10, 255))));
  b.add(204, explained(2200, titled(82, in_field(lightSetting, 1, 30))));
  b.add(205, explained(2201, titled(83, in_field(lightSetting, 1, 30))));
  b.add(206, explained(2202, titled(85, in_field(lightSetting, 1, 255, 329))));
  b.add(207, explained(2203, titled(86, in_field(lightSetting, 1, 255, 329))));
  b.add(208, explained(2204, titled(87, in_field(lightSetting, 20, 127))));
  b.run(34)
      .add(209, list(4))
      .add(210, titled(88, in_field(replacing(integer(), none, none, 0, 100), 10, 100)));
  b.add(211, list(7));
  b.run(35).add(212, titled(89, decimal(CvFormat::Decimal1, CvRead::DecimalText, 4.5, 18.0, 5.0)));
  b.add(213, titled(90, decimal(CvFormat::Decimal1, CvRead::DecimalText, 4.5, 18.0, 5.5)));
  b.run(36).add(214, explained(2205, checked(in_field(integer(), 1, 255, 329))));
  b.run(37).add(215, explained(2206, checked(in_field(integer(), 0, 100))));
  b.add(216, explained(2207, copied(list(kChannelList))));
  b.add(218,
        explained(2208,
                  titled(624, checked(in_field(replacing(integer(), none, none, 0, 30), 1, 30)))));
  b.add(219, explained(2209, titled(638, checked(in_field(integer(), 1, 255, 329)))));
  const CvEntry repeat = explained(2210, checked(read_as(CvRead::CheckedFixUps)), 259);
  b.run(38)
      .add(260, titled(76, in_field(repeat, 30, 120)))
      .add(261, titled(77, in_field(repeat, 30, 120)));
  b.range(262, 264, in_field(repeat, 5, 100)).add(265, titled(695, in_field(repeat, 0, 100)));
  b.add(266, in_field(repeat, 10, 250)).add(267, titled(678, in_field(repeat, 10, 250)));
  b.run(39);
  for (const ChannelBlock& block : channel_blocks())
    b.range(block.firstFunctionCv, block.last_function_cv(), function_number());
  b.range(270, 299, function_number());
  b.run(40)
      .range(300, 308, slider(1000, 2000, 6, 4), 2)
      .range(310, 318, slider(1000, 2000, 6, 5), 2);
  b.range(320, 321, speed);
  const CvEntry directSource = copied(negative_to_zero(list(kServoSourceList)));
  const CvEntry directTravel = signed_byte(in_field(integer(), -100, 100));
  b.run(41).range(322, 323, explained(2211, directSource, 321));
  const CvEntry servoTravel = explained(2212, directTravel, 323);
  b.run(42).add(324, titled(523, servoTravel)).add(325, servoTravel);
  // Servos 3 and 4 read any travel the sliders may reach and fall back to the middle.
  const CvEntry servo34 = replacing(integer(), 700, 2300, none, 1500);
  b.run(43)
      .range(660, 668, with_slider(servo34, 1000, 2000, 471, 4), 2)
      .range(670, 678, with_slider(servo34, 1000, 2000, 471, 5), 2);
  b.range(680, 681, with_slider(replacing(integer(), 1, 20, none, 10), 1, 20));
  b.run(44)
      .range(330, 334, slider(1000, 2000, 7, 4), 2)
      .range(336, 340, slider(1000, 2000, 7, 5), 2);
  b.range(342, 343, speed);
  // The infrared servos' direct control: servos 1 and 2 here, 3 and 4 in CV1104..CV1107.
  b.run(45).range(344, 345, explained(2213, directSource, 343));
  b.run(46).range(346, 347, explained(2214, directTravel, 345));
  b.run(47).range(14, 15, list(5));
  // CV044, the neutral point, follows from the boundaries around it.
  b.run(48).range(16, 43, edited_by(number(), CvEditor::DiagramPoint)).add(44, number());
  b.add(47, titled(103, in_field(number(), -50, 50)));
  CvEntry layers = titled(426, in_field(replacing(as_written(2), none, none, 0, 2), 1, 10));
  layers.notNumberToFallback = true;
  b.run(49).range(401, 402, layers);
  b.range(480, 485, in_field(as_written(none), 10, 2500));
  b.add(486, titled(517, free_field(as_written(none))))
      .add(487, titled(518, free_field(as_written(none))));
  const auto expansion = [](CvEntry e) { return explained(2215, copied(e), 689); };
  b.add(690, titled(228, expansion(in_field(replacing(number(), 10, none, none, 100), 10, 100))));
  b.add(691, titled(104, expansion(in_field(replacing(number(), 0, none, none, 5), 0, 255))));
  b.add(692, titled(530, expansion(in_field(replacing(number(), 5, none, none, 10), 5, 100))));
  b.run(50).range(693, 694, expansion(negative_to_zero(list(kChannelList))));
  const CvEntry expansionSetting = expansion(in_field(as_written(0), 0, 100));
  b.run(51).add(695, titled(355, expansionSetting)).add(696, titled(356, expansionSetting));
  b.add(697, titled(357, expansionSetting));
  b.add(698, expansion(in_field(replacing(as_written(0), none, none, 0, 100), 10, 100)));
  CvEntry tenBits = negative_to_zero(bits(0x3FF));
  b.run(52).add(700, tenBits);
  b.run(53).range(710, 721, function_number());
  b.run(54).add(726, list(7)).add(727, list(5));
  b.run(55).range(728, 748, edited_by(minusOneToZero, CvEditor::LightSwitchRow), 2);
  const CvEntry curvePoint = read_as(CvRead::ThrottleCurve, CvEditor::DiagramPoint);
  b.run(56).pairs(750, 760, 10, curvePoint);
  b.run(57).pairs(770, 780, 10, curvePoint);
  b.run(58).range(
      kFirstSerialBusChannelCv, kFirstSerialBusChannelCv + kSerialBusChannels - 1,
      explained(2216, copied(replacing(list(kChannelList), none, kChannelList - 1, -1, 0)), 789));
  const CvEntry padType = copied(read_as(CvRead::PadType, CvEditor::List));
  b.run(59).add(902, explained(2217, padType));
  b.run(60).range(903, 950, function_number());
  b.run(61).add(959, explained(2218, padType));
  b.run(62).range(960, 1007, function_number()).range(1024, 1087, function_number());
  b.run(63).range(1090, 1094, slider(1000, 2000, 478, 4), 2);
  b.range(1096, 1100, slider(1000, 2000, 478, 5), 2).range(1102, 1103, speed);
  b.run(64).range(1104, 1105, explained(2213, directSource, 1101));
  b.run(65).range(1106, 1107, explained(2214, signed_byte(in_field(number(), -100, 100)), 1103));
  b.add(1108, explained(2219, checked(in_field(number(), 0, 100))));
  b.run(66).add(1109, explained(2220, directSource));
  b.run(67).add(1110, explained(2221, signed_byte(in_field(number(), -100, 100))));
  b.run(68).add(1111,
                explained(2222, copied(read_as(CvRead::LightModuleType, CvEditor::OptionGroup))));
  add_defaults(all);
  return all;
}

const std::vector<CvEntry>& catalogue() {
  static const std::vector<CvEntry> entries = build_catalogue();
  return entries;
}

const std::vector<const CvEntry*>& index() {
  static const auto table = [] {
    int highest = 0;
    for (const CvEntry& e : catalogue()) highest = std::max(highest, e.cv);
    std::vector<const CvEntry*> t(static_cast<size_t>(highest) + 1, nullptr);
    for (const CvEntry& e : catalogue()) t[e.cv] = &e;
    return t;
  }();
  return table;
}

// The multiswitch decoder list: position -> code (codes 4 and 5 do not exist).
constexpr std::array<int, 14> kDecoderCodes = {0, 1, 7, 8, 9, 3, 6, 10, 11, 12, 13, 14, 15, 2};

}  // namespace

std::span<const CvEntry> cv_catalogue() {
  return catalogue();
}

int highest_cv() {
  return static_cast<int>(index().size()) - 1;
}

const CvEntry* find_cv(int cv) {
  return cv >= 0 && cv < static_cast<int>(index().size()) ? index()[cv] : nullptr;
}

int decoder_code_for_position(int position) {
  return position >= 0 && position < static_cast<int>(kDecoderCodes.size())
             ? kDecoderCodes[position]
             : 0;
}

std::optional<int> decoder_position_for_code(int code) {
  for (size_t i = 0; i < kDecoderCodes.size(); ++i)
    if (kDecoderCodes[i] == code) return static_cast<int>(i);
  return std::nullopt;
}

int field_decimals(const CvEntry& entry) {
  return entry.format == CvFormat::Decimal1 ? 1 : entry.format == CvFormat::Decimal2 ? 2 : 0;
}

std::string field_range_text(const CvEntry& entry) {
  if (!entry.fieldRange) return {};
  const int decimals = field_decimals(entry);
  const CvFieldRange& r = *entry.fieldRange;
  // A range reaching below zero shows its upper end signed too.
  return format_fixed(r.low, decimals, ',') + " - " + (r.low < 0 ? "+" : "") +
         format_fixed(r.high, decimals, ',');
}

std::optional<AcceptedRange> slider_travel(const CvEntry& entry, const CvSettings& settings) {
  if (entry.editor != CvEditor::Slider) return std::nullopt;
  // Extended travel is the same for every servo slider.
  const bool extended =
      entry.extendedRangeCv && settings.bit(entry.extendedRangeCv, entry.extendedRangeBit);
  return extended ? AcceptedRange{700, 2300} : AcceptedRange{entry.low, entry.high};
}

std::optional<AcceptedRange> accepted_range(const CvEntry& entry, const CvSettings& settings) {
  switch (entry.read) {
    case CvRead::Slider:
      return slider_travel(entry, settings);
    case CvRead::LocaleDecimal:
    case CvRead::DecimalText:
      return AcceptedRange{entry.low, entry.high};
    default:
      return std::nullopt;
  }
}

}  // namespace sonarik
