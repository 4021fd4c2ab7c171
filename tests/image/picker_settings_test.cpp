#include "image/picker_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/cv_settings.h"
#include "core/language_table.h"

namespace sonarik {
namespace {

TEST(PickerSettings, EachPickerFamilyHasItsSettings) {
  struct Case {
    int picker;
    std::optional<int> cv;
  };
  for (const Case& c : std::vector<Case>{{5, std::nullopt},
                                         {6, 50},
                                         {29, 73},
                                         {30, 360},
                                         {54, 270},
                                         {83, 299},
                                         {84, 220},
                                         {119, 255},
                                         {120, 512},
                                         {263, 877},
                                         {264, 710},
                                         {275, 721},
                                         {276, std::nullopt},
                                         {277, 903},
                                         {325, 1024},
                                         {389, 960},
                                         {436, 1007},
                                         {437, 125},
                                         {438, std::nullopt}}) {
    EXPECT_EQ(picker_function_cv(c.picker), c.cv) << c.picker;
  }
}

TEST(PickerSettings, StoringAFunctionAppliesTheMemoryRule) {
  CvSettings cv;
  cv.set_bit(353, 4, true);  // memory box of multiswitch 1 position 4
  EXPECT_TRUE(set_picker_function(cv, 10, 69));
  EXPECT_EQ(picker_function(cv, 10), 69);
  EXPECT_FALSE(cv.bit(353, 4));
  EXPECT_FALSE(set_picker_function(cv, 10, 69));
  EXPECT_FALSE(set_picker_function(cv, 276, 5));
  EXPECT_EQ(picker_function(cv, 276), 0);
}

TEST(PickerSettings, RowCaptions) {
  const LanguageTable texts = LanguageTable::numbered();
  EXPECT_EQ(multiswitch_position_label(texts, 0), "<122> 1 <123>:");
  EXPECT_EQ(multiswitch_position_label(texts, 23), "<122> 12 <124>:");
  EXPECT_EQ(ekmfa_row_label(texts, 0), "1<360>A:");
  EXPECT_EQ(ekmfa_row_label(texts, 29), "15<360>D:");
}

}  // namespace
}  // namespace sonarik
