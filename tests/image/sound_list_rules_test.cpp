#include "image/sound_list_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/language_table.h"
#include "core/project.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik {
namespace {

using C = SoundRowControl;

TEST(SoundHint, NamesTheRowAndWhatTheControlDoes) {
  const LanguageTable texts = LanguageTable::numbered();
  Project project = testing::new_project();
  project.outputRemarks[2] = "Beacon";
  struct Case {
    int page, slot;
    C control;
    int number;
    const char* hint;
  };
  for (const Case& c : std::vector<Case>{
           {1, 1, C::RoleLabel, 0, "<167><180>\n\n<194>"},
           {1, 1, C::FileBox, 0, "<167><180>\n\n<194>"},
           {1, 1, C::Open, 0, "<181><167><183>"},
           {4, 90, C::Open, 0, "<182><113> 1<183>"},
           {1, 3, C::Delete, 0, "<184><168><185>"},
           {1, 3, C::Play, 0, "<186><168><187>"},
           {3, 106, C::Mode, 2, "<188><125> 3<189><48><190>"},
           {3, 106, C::Volume, 0, "<342><125> 3'"},
           {1, 1, C::Output, 3, "<191><51> 3 (Beacon)<192><167><193>"},
           {1, 1, C::Output, 16, "<191><51> 16<192><167><193>"},
           {1, 1, C::Sequence, 4, "<191><425>4<192><167><193>"},
           {1, 45, C::Play, 0, "<186><621<187>"},  // its label has no colon of its own
       }) {
    EXPECT_EQ(sound_hint(project, texts, c.page, c.slot, c.control, c.number), c.hint) << c.hint;
  }
}

TEST(SoundRows, EvenRowsAreTinted) {
  EXPECT_EQ(sound_row_colours(0).panel, (Rgb{204, 201, 248}));
  EXPECT_EQ(sound_row_colours(20).boxes, (Rgb{236, 233, 248}));
  EXPECT_FALSE(sound_row_colours(21).panel);
  EXPECT_FALSE(sound_row_colours(1).boxes);
}

TEST(SoundHeadings, Texts) {
  const LanguageTable texts = LanguageTable::numbered();
  EXPECT_EQ(mode_heading(texts, 1), "<47>");
  EXPECT_EQ(output_heading(texts, 16), "<51> 16");
  EXPECT_EQ(sequence_heading(texts, 2), "<432> 2");
  EXPECT_EQ(sequence_heading(texts, 3), "<465> 1");
  EXPECT_EQ(length_heading(texts), "<52>");
  EXPECT_EQ(volume_heading(texts), "<53>");
}

TEST(MemoryBar, TwoBytesPerSampleOfTheSlotsInUse) {
  Project project = testing::new_project();
  project.slot(1).fileName = "a.wav";
  project.slot(1).sampleCount = 1000;
  project.slot(2).sampleCount = 500;  // left over from a removed file
  EXPECT_EQ(sound_bytes_total(project), 2000);
}

TEST(MemoryBar, ShareOfTheCard) {
  struct Case {
    double total, card, frame;
    int fill;
    const char* percent;
  };
  for (const Case& c : std::vector<Case>{{0, 1e9, 200, 0, "0,00 %"},
                                         {250e6, 1e9, 200, 50, "25,00 %"},
                                         {1234567, 1e9, 200.4, 0, "0,12 %"},
                                         {1.5e9, 1e9, 200, 300, "150,00 %"},
                                         {5, 0, 200, 0, "0,00 %"}}) {
    MemoryBar bar = memory_bar(c.total, c.card, c.frame, ',');
    EXPECT_EQ(bar.fillWidth, c.fill) << c.total;
    EXPECT_EQ(bar.percentText, c.percent) << c.total;
  }
}

TEST(RandomSoundLabel, NameInParenthesesCutWhenLong) {
  Project project = testing::new_project();
  struct Case {
    const char* file;
    const char* text;
    const char* tip;
  };
  for (const Case& c : std::vector<Case>{{"", "", ""},
                                         {"/s/horn.wav", "(horn.wav)", ""},
                                         {"/s/abcdefghijk.wav", "(abcdefghijk.wav)", ""},
                                         {"/s/0123456789abcdefghij.wav", "(0123456789abcdefghi...)",
                                          "0123456789abcdefghij.wav"}}) {
    project.slot(92).fileName = c.file;
    const RandomSoundLabel label = random_sound_label(project, 3);
    EXPECT_EQ(label.text, c.text) << c.file;
    EXPECT_EQ(label.toolTip, c.tip) << c.file;
  }
  EXPECT_EQ(remark_tooltip(std::string(20, 'r')), "");
  EXPECT_EQ(remark_tooltip(std::string(21, 'r')), std::string(21, 'r'));
}

}  // namespace
}  // namespace sonarik
