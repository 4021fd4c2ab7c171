#include "image/function_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/language_table.h"
#include "core/project_io.h"
#include "core/text.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TestSession;

struct Named {
  int function;
  const char* name;
};

class FunctionNames : public ::testing::Test {
 protected:
  LanguageTable texts = LanguageTable::numbered();
  Project project = testing::new_project();
};

TEST_F(FunctionNames, ComposeTextsAndFixedPieces) {
  for (auto [f, name] : std::vector<Named>{{0, "-"},
                                           {1, "<125> 1"},
                                           {30, "<125> 30"},
                                           {31, "<51> 1"},
                                           {42, "<51> 12"},
                                           {96, "<51> 13"},
                                           {99, "<51> 16"},
                                           {43, "<425>1"},
                                           {44, "<425>2"},
                                           {106, "<425>3"},
                                           {111, "<425>8"},
                                           {45, "<534> +"},
                                           {46, "<534> -"},
                                           {49, "<413>"},
                                           {50, "<535>"},
                                           {52, "<415>"},
                                           {54, "<63>"},
                                           {65, "<476>"},
                                           {69, "<128> +"},
                                           {70, "<128> -"},
                                           {75, "<549>"},
                                           {77, "<493>"},
                                           {78, "<548>"},
                                           {79, "<381> 1 <383> 1"},
                                           {86, "<381> 2 <383> 4"},
                                           {88, "<460>"},
                                           {95, "<135>"},
                                           {122, "<91>"},
                                           {123, "<61>"},
                                           {125, "<606> 2"},
                                           {137, "<629> 8"},
                                           {140, "<101> 2"},
                                           {141, "<97> <627>"},
                                           {142, "<662> <627>"},
                                           {146, "<14> <108>"},
                                           {149, "<718>"},
                                           {155, "<727>"},
                                           {156, "<732>"},
                                           {165, "<748>"},
                                           {100, ""},
                                           {105, ""},
                                           {112, ""},
                                           {121, ""},
                                           {173, ""},
                                           {-1, ""}}) {
    EXPECT_EQ(funktion_2_cmb(project, texts, f), name) << f;
  }
}

TEST_F(FunctionNames, PlaceholdersTakeTheServoOrDigit) {
  texts.set(130, "Servo 1 up (1)");
  texts.set(131, "Servo 2 down (2)");
  texts.set(735, "Road-Train ID x on (x)");
  texts.set(751, "Servo x");
  for (auto [f, name] : std::vector<Named>{{150, "Servo 3 down (3)"},
                                           {151, "Servo 3 up (3)"},
                                           {152, "Servo 4 down (4)"},
                                           {153, "Servo 4 up (4)"},
                                           {157, "Road-Train ID 1 on (1)"},
                                           {163, "Road-Train ID 7 on (7)"},
                                           {167, "Servo 1"},
                                           {168, "Servo 2"},
                                           {169, "RV: Servo 1"},
                                           {172, "RV: Servo 4"}}) {
    EXPECT_EQ(funktion_2_cmb(project, texts, f), name) << f;
  }
}

TEST_F(FunctionNames, AdditionalSoundShowsItsSlotsFile) {
  struct Case {
    int function, slot;
  };
  for (auto [f, slot] : {Case{1, 101}, Case{2, 104}, Case{3, 106}, Case{12, 115}, Case{30, 133}}) {
    const std::string plain = "<125> " + std::to_string(f);
    project.slot(slot).fileName = "C:\\Sounds\\horn.wav";
    EXPECT_EQ(funktion_2_cmb(project, texts, f), plain + " (horn.wav)") << f;
    EXPECT_EQ(funktion_tooltip(project, f), "horn.wav") << f;
    project.slot(slot).fileName.clear();
    EXPECT_EQ(funktion_2_cmb(project, texts, f), plain) << f;
    EXPECT_EQ(funktion_tooltip(project, f), "") << f;
  }
}

TEST_F(FunctionNames, OutputShowsItsRemark) {
  project.outputRemarks[2] = "Beacon";
  project.outputRemarks[15] = "Horn light";
  project.slot(101).fileName = "/snd/a.wav";
  EXPECT_EQ(funktion_2_cmb(project, texts, 33), "<51> 3 (Beacon)");
  EXPECT_EQ(funktion_2_cmb(project, texts, 99), "<51> 16 (Horn light)");
  EXPECT_EQ(funktion_tooltip(project, 33), "");
  EXPECT_EQ(funktion_tooltip(project, 31), "");
}

TEST_F(FunctionNames, OptionZeroReadsAsASentenceInTheChooser) {
  EXPECT_EQ(function_option_caption(project, texts, 0), "<136>");
  EXPECT_EQ(function_option_caption(project, texts, 47), "<411>");
}

// Every number the chooser offers needs a name, and only those have one.
TEST_F(FunctionNames, OfferedExactlyWhenNamedAndNotHidden) {
  for (int f = 0; f < kFunctionCount; ++f) {
    bool hidden = function_group(f) == FunctionGroup::Hidden;
    bool named = !funktion_2_cmb(project, texts, f).empty();
    EXPECT_EQ(named, !hidden || f == 122 || f == 123) << f;
  }
}

TEST(FunctionGroups, FramesOfTheChooser) {
  struct Case {
    int function;
    FunctionGroup group;
    int caption;
  };
  for (auto [f, group, caption] :
       {Case{0, FunctionGroup::Other, 593}, Case{17, FunctionGroup::AdditionalSounds, 20},
        Case{97, FunctionGroup::Outputs, 26}, Case{76, FunctionGroup::WavPlayer, 489},
        Case{168, FunctionGroup::Servos, 380}, Case{171, FunctionGroup::LightModule, 728},
        Case{139, FunctionGroup::SpeedController, 222}, Case{165, FunctionGroup::Outputs, 26},
        Case{166, FunctionGroup::Other, 593}, Case{103, FunctionGroup::Hidden, 0},
        Case{122, FunctionGroup::Hidden, 0}, Case{173, FunctionGroup::Hidden, 0}}) {
    EXPECT_EQ(function_group(f), group) << f;
    EXPECT_EQ(function_group_caption_text(function_group(f)), caption) << f;
  }
}

TEST(FunctionMemory, PulseFunctionsCannotLatch) {
  for (int f = 0; f < kFunctionCount; ++f) {
    bool pulse = f == 45 || f == 46 || f == 69 || f == 70 || (f >= 73 && f <= 78);
    EXPECT_EQ(function_allows_memory(f), !pulse) << f;
  }
}

TEST(ConvertFunktion, MovesOldNumbersToTheirPresentPlace) {
  struct Case {
    int old, present;
  };
  for (auto [old, present] :
       {Case{-1, -1}, Case{0, 0},   Case{20, 20}, Case{21, 31}, Case{34, 44},
        Case{35, 47}, Case{37, 49}, Case{38, 51}, Case{42, 55}, Case{43, 66},
        Case{44, 69}, Case{46, 71}, Case{47, 73}, Case{48, 79}, Case{50, 81},
        Case{55, 86}, Case{56, 89}, Case{62, 95}, Case{63, 63}, Case{172, 172}}) {
    EXPECT_EQ(convert_funktion(old), present) << old;
  }
}

}  // namespace
}  // namespace sonarik
