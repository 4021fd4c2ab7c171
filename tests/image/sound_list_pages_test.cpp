#include "image/sound_list_pages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/language_table.h"
#include "core/project.h"
#include "image/picker_settings.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik {
namespace {

TEST(SoundPages, ListEverySlotOnceExceptTheUnlisted) {
  std::multiset<int> listed;
  for (int page = 1; page <= kSoundPageCount; ++page)
    for (int slot : sound_page_slots(page)) listed.insert(slot);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const bool unlisted = std::set<int>{9, 16, 17, 47, 48, 49, 99}.count(slot) > 0;
    EXPECT_EQ(listed.count(slot), unlisted ? 0u : 1u) << slot;
  }
}

TEST(SoundPages, RowsAndScrollMaximum) {
  struct Case {
    int page, rows, shown, maximum;
  };
  for (const Case& c : std::vector<Case>{{1, 22, 22, 40},
                                         {2, 22, 6, 0},
                                         {3, 22, 22, 28},
                                         {4, 22, 8, 0},
                                         {5, 22, 22, 8},
                                         {5, 12, 12, 18},
                                         {4, 5, 5, 3},
                                         {6, 22, 0, 0}}) {
    EXPECT_EQ(sound_page_rows(c.page, c.rows), c.shown) << c.page;
    EXPECT_EQ(sound_page_scroll_maximum(c.page, c.rows), c.maximum) << c.page;
  }
}

TEST(SoundPages, RowSlotFollowsTheScrollPosition) {
  struct Case {
    int page, row, scroll, slot;
  };
  for (const Case& c : std::vector<Case>{{1, 0, 0, 1},
                                         {1, 3, 0, 35},
                                         {1, 21, 40, 74},
                                         {1, 0, 40, 54},
                                         {2, 5, 0, 15},
                                         {2, 6, 0, 0},
                                         {3, 0, 28, 128},
                                         {3, 21, 28, 89},
                                         {3, 12, 28, 86},
                                         {4, 7, 0, 97},
                                         {5, 21, 8, 163}}) {
    EXPECT_EQ(sound_page_slot(c.page, c.row, c.scroll), c.slot) << c.page << "/" << c.row;
  }
}

TEST(SoundPages, PlayModeOnlyForPage3SoundsThatHaveOne) {
  struct Case {
    int page, slot;
    bool choosable;
  };
  for (const Case& c : std::vector<Case>{{3, 100, false},
                                         {3, 105, false},
                                         {3, 106, true},
                                         {3, 133, true},
                                         {3, 75, true},
                                         {3, 87, true},
                                         {3, 88, false},
                                         {3, 98, false},
                                         {1, 1, false},
                                         {5, 134, false}}) {
    EXPECT_EQ(sound_mode_choosable(c.page, c.slot), c.choosable) << c.slot;
  }
}

TEST(SoundPages, RoleLabels) {
  const LanguageTable texts = LanguageTable::numbered();
  struct Case {
    int slot;
    const char* label;
  };
  for (const Case& c : std::vector<Case>{{1, "<167>:"},
                                         {2, "<334>:"},
                                         {19, "<694>:"},
                                         {20, "FG1 <174>:"},
                                         {24, "FG2 <175>:"},
                                         {34, "FG5 <176>:"},
                                         {37, "<152> FG1 --> FG2:"},
                                         {38, "<152> FG1 <-- FG2:"},
                                         {44, "<152> FG4 <-- FG5:"},
                                         {45, "<621>"},
                                         {46, "<622>"},
                                         {65, "<169><409>:"},
                                         {62, "FG5 <174><409>:"},
                                         {64, "FG5 <176><409>:"},
                                         {67, "<152> FG1 --> FG2<409>:"},
                                         {10, "<556> 2:"},
                                         {15, "<171> 2:"},
                                         {100, "<125> 1 <177>:"},
                                         {104, "<125> 2 <178>:"},
                                         {106, "<125> 3:"},
                                         {133, "<125> 30:"},
                                         {75, "RV-<69>:"},
                                         {76, "<404> 3 <387>:"},
                                         {80, "<373> 1 <386>:"},
                                         {87, "<404> 2 <387>:"},
                                         {88, "<374>:"},
                                         {98, "<496>:"},
                                         {90, "<113> 1:"},
                                         {97, "<113> 8:"},
                                         {134, "<490>1:"},
                                         {163, "<490>30:"}}) {
    EXPECT_EQ(sound_role_label(texts, c.slot), c.label) << c.slot;
  }
}

TEST(SoundPages, FixedTriggers) {
  const LanguageTable texts = LanguageTable::numbered();
  Project project = testing::new_project();
  struct Case {
    int slot;
    const char* trigger;
  };
  for (const Case& c : std::vector<Case>{{1, "<194>"},
                                         {6, "<206>"},
                                         {20, "<207> 1 <208>"},
                                         {27, "<207> 3"},
                                         {52, "<207> 1 <209>"},
                                         {37, "<210>FG1<211>FG2<212>"},
                                         {38, "<210>FG2<211>FG1<213>"},
                                         {74, "<210>FG5<211>FG4<213>"},
                                         {45, "<621>"},
                                         {66, "<200>"},
                                         {11, "<118>"},
                                         {75, "IR-<69>"},
                                         {77, "<381> 3"},
                                         {82, "<381> 2"},
                                         {85, "IR-<381> 1"},
                                         {89, "<423>"},
                                         {98, ""},
                                         {93, "<219>4"},
                                         {140, "WAV-Player"}}) {
    EXPECT_EQ(sound_trigger_text(project, texts, c.slot), c.trigger) << c.slot;
  }
}

TEST(SoundPages, SecondDrivingSoundNamesItsChannel) {
  const LanguageTable texts = LanguageTable::numbered();
  Project project = testing::new_project();
  project.cv.set(95, 3);
  EXPECT_EQ(sound_trigger_text(project, texts, 11), "<118> (Prop. #3)");
  EXPECT_EQ(sound_trigger_text(project, texts, 13), "<119> (Prop. #3)");
  EXPECT_EQ(sound_trigger_text(project, texts, 12), "<199>");
}

TEST(SoundPages, AdditionalSoundTriggerNamesTheLastPickerFound) {
  const LanguageTable texts = LanguageTable::numbered();
  struct Case {
    int picker, function, slot;
    const char* trigger;
  };
  for (const Case& c : std::vector<Case>{{84, 1, 100, "<214>#2:"},
                                         {84, 1, 102, "<214>#2:"},
                                         {107, 2, 104, "<214>#3:"},
                                         {119, 30, 133, "<214>#4:"},
                                         {54, 5, 108, "<358>: 1<360>A"},
                                         {83, 5, 108, "<358>: 15<360>D"},
                                         {9, 3, 106, "<28> 1: <122> 2 <124>"},
                                         {30, 3, 106, "<28> 2: <122> 1 <123>"},
                                         {120, 3, 106, ""},
                                         {84, 3, 107, ""}}) {
    Project project = testing::new_project();
    project.cv.set(*picker_function_cv(c.picker), c.function);
    EXPECT_EQ(sound_trigger_text(project, texts, c.slot), c.trigger) << c.picker;
  }
  Project project = testing::new_project();
  project.cv.set(*picker_function_cv(84), 4);
  project.cv.set(*picker_function_cv(40), 4);
  project.cv.set(*picker_function_cv(60), 4);
  EXPECT_EQ(sound_trigger_text(project, texts, 107), "<28> 2: <122> 6 <123>");
}

}  // namespace
}  // namespace sonarik
