#include "image/chooser_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cv_settings.h"
#include "core/language_table.h"

namespace sonarik {
namespace {

std::vector<int> disabled(const std::bitset<kFunctionCount>& enabled, int first, int last) {
  std::vector<int> off;
  for (int f = first; f <= last; ++f)
    if (!enabled[f]) off.push_back(f);
  return off;
}

TEST(EnabledFunctions, NothingCallsItself) {
  CvSettings cv;
  struct Case {
    FunctionPicker picker;
    std::vector<int> off;
  };
  for (const Case& c : std::vector<Case>{{{PickerWindow::Main, 264}, {124}},
                                         {{PickerWindow::Main, 267}, {125}},
                                         {{PickerWindow::Main, 269}, {125}},
                                         {{PickerWindow::Main, 275}, {127}},
                                         {{PickerWindow::Main, 276, 1}, {130}},
                                         {{PickerWindow::Main, 276, 3}, {132}},
                                         {{PickerWindow::Main, 276, 8}, {137}},
                                         {{PickerWindow::Main, 263}, {}},
                                         {{PickerWindow::Main, 277}, {}},
                                         {{PickerWindow::RemoteTrigger, 2}, {}}}) {
    EXPECT_EQ(disabled(enabled_functions(cv, c.picker), 124, 137), c.off) << c.picker.number;
  }
}

TEST(EnabledFunctions, HiddenNumbersAreNeverEnabled) {
  CvSettings cv;
  std::bitset<kFunctionCount> enabled = enabled_functions(cv, {PickerWindow::Main, 6});
  std::vector<int> hidden = {100, 101, 102, 103, 104, 105, 112, 113, 114,
                             115, 116, 117, 118, 119, 120, 121, 122, 123};
  EXPECT_EQ(disabled(enabled, 89, 172), hidden);
  EXPECT_TRUE(enabled[0]);
  EXPECT_TRUE(enabled[66]);
}

TEST(EnabledFunctions, ServoFunctionsFollowTheServoSettings) {
  struct Bit {
    int cv, bit;
  };
  struct Case {
    std::vector<Bit> on;
    std::vector<int> off;
  };
  for (const Case& c :
       std::vector<Case>{{{}, {79, 80, 81, 82, 83, 84, 85, 86, 87, 88}},
                         {{{5, 6}, {5, 7}, {9, 0}, {9, 1}}, {}},
                         {{{5, 6}, {5, 7}, {9, 0}, {9, 1}, {476, 5}}, {79, 80, 81, 82, 87}},
                         {{{5, 7}, {9, 0}}, {79, 80, 81, 82, 88}},
                         {{{5, 6}, {9, 1}}, {83, 84, 85, 86, 87}}}) {
    CvSettings cv;
    for (Bit b : c.on) cv.set_bit(b.cv, b.bit, true);
    EXPECT_EQ(disabled(enabled_functions(cv, {PickerWindow::Main, 6}), 79, 88), c.off);
    EXPECT_EQ(disabled(enabled_functions(cv, {PickerWindow::RemoteTrigger, 1}), 79, 88), c.off);
  }
}

TEST(MemoryRule, PulseFunctionsUncheckAndGreyTheBox) {
  struct Case {
    int picker, cv, bit;
  };
  for (auto [picker, cvNumber, bit] :
       {Case{6, 353, 0}, Case{10, 353, 4}, Case{21, 352, 7}, Case{29, 351, 7}, Case{30, 357, 0},
        Case{47, 355, 1}, Case{53, 355, 7}}) {
    CvSettings cv;
    cv.set(cvNumber, 0xFF);
    EXPECT_EQ(apply_memory_rule(cv, picker, 71), true) << picker;
    EXPECT_EQ(cv.integer(cvNumber), 0xFF) << picker;
    EXPECT_EQ(apply_memory_rule(cv, picker, 69), false) << picker;
    EXPECT_EQ(cv.integer(cvNumber), 0xFF & ~(1 << bit)) << picker;
  }
  CvSettings cv;
  for (int picker : {5, 54, 276}) EXPECT_FALSE(apply_memory_rule(cv, picker, 69)) << picker;
  EXPECT_EQ(cv, CvSettings());
}

TEST(ChannelAvailability, LastClaimThatHoldsNamesTheReason) {
  const LanguageTable texts = LanguageTable::numbered();
  struct Setting {
    int cv;
    int bit;
    int value;
  };  // bit < 0: the whole value
  struct Case {
    int channel;
    std::vector<Setting> settings;
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{{2, {}, ""},
                                         {2, {{476, 0, 1}}, "<666>"},
                                         {3, {{5, 4, 1}}, "<498>"},
                                         {3, {{5, 4, 1}, {5, 1, 1}}, "<499>"},
                                         {3, {{5, 4, 1}, {476, 6, 1}}, "<700>"},
                                         {4, {{8, 3, 1}}, "<500>"},
                                         {4, {{476, 7, 1}}, "<701>"},
                                         {4, {{8, 3, 1}, {216, -1, 4}}, "Prop #4 <524>"},
                                         {4, {{5, 4, 1}, {476, 0, 1}}, ""},
                                         {6, {{477, 4, 1}}, "<721>"},
                                         {5, {{216, -1, 5}}, "Prop #5 <524>"},
                                         {5, {{1109, -1, 7}}, "Prop #5 <528>"},
                                         {5, {{322, -1, 5}}, ""},
                                         {5, {{95, -1, 5}, {216, -1, 5}}, "Prop #5 <497>"},
                                         {5, {{694, -1, 5}, {95, -1, 5}}, "Prop #5 <525>"},
                                         {16, {{693, -1, 16}}, "Prop #16 <525>"}}) {
    CvSettings cv;
    for (Setting s : c.settings) {
      if (s.bit < 0)
        cv.set(s.cv, s.value);
      else
        cv.set_bit(s.cv, s.bit, true);
    }
    ChannelAvailability page = channel_availability(cv, texts, c.channel);
    EXPECT_EQ(page.unavailableReason, c.reason) << c.channel;
    EXPECT_EQ(page.pickersEnabled, *c.reason == '\0') << c.channel;
    EXPECT_EQ(page.firstPicker, 84 + 12 * (c.channel - 2));
    EXPECT_EQ(page.frameCaption, "<95>" + std::to_string(c.channel));
  }
}

TEST(ChannelAvailability, ClaimedChannelStaysClosedWithoutTexts) {
  CvSettings cv;
  cv.set_bit(5, 4, true);
  ChannelAvailability page = channel_availability(cv, LanguageTable(), 3);
  EXPECT_EQ(page.unavailableReason, "");
  EXPECT_FALSE(page.pickersEnabled);
}

TEST(ChannelAvailability, NoPageOutsideTheChannels) {
  const LanguageTable texts = LanguageTable::numbered();
  for (int channel : {1, 17}) {
    ChannelAvailability page = channel_availability(CvSettings(), texts, channel);
    EXPECT_FALSE(page.pickersEnabled);
    EXPECT_EQ(page.frameCaption, "");
  }
}

}  // namespace
}  // namespace sonarik
