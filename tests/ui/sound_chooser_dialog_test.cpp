// The sound chooser: the file the user picks comes back with its folder; every way of closing
// without Open returns nothing and stops the preview.
#include "ui/sound_chooser_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/sound_preview.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

class SoundChooser : public ::testing::Test {
 protected:
  testing::TestSession t;
  SoundPreview preview;

  void SetUp() override {
    t.programFolder.write("b.wav", testing::make_wav(1, 44100, 16, 40));
    t.programFolder.write("a.WAV", testing::make_wav(1, 44100, 16, 40));
    t.programFolder.write("notes.txt", "x");
  }
};

TEST_F(SoundChooser, ListsTheFolderWavFilesAndReturnsTheOneOpened) {
  SoundChooserDialog dialog(t.texts, t.settings, preview, "Open (Idle)", t.programFolder.path(),
                            nullptr);
  auto* files = dialog.findChild<QListWidget*>("File1");
  ASSERT_EQ(files->count(), 2);
  EXPECT_EQ(files->item(0)->text(), "a.WAV");
  EXPECT_EQ(dialog.windowTitle(), "Open (Idle)");
  auto* open = dialog.findChild<QPushButton*>("cmd_oeffnen");
  EXPECT_FALSE(open->isEnabled());
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                    files->visualItemRect(files->item(1)).center());
  EXPECT_EQ(dialog.findChild<QLineEdit*>("txt_filename")->text(), "b.wav");
  EXPECT_EQ(preview.current(), "");  // the preview box is off
  open->click();
  EXPECT_EQ(dialog.result(), t.programFolder.file("b.wav"));
}

TEST_F(SoundChooser, CancelAndTheCloseBoxReturnNothing) {
  for (bool closeBox : {false, true}) {
    SoundChooserDialog dialog(t.texts, t.settings, preview, "", t.programFolder.path(), nullptr);
    dialog.findChild<QLineEdit*>("txt_filename")->setText("b.wav");
    if (closeBox)
      dialog.close();
    else
      dialog.findChild<QPushButton*>("cmd_abbrechen")->click();
    EXPECT_EQ(dialog.result(), "") << closeBox;
  }
}

TEST_F(SoundChooser, PreviewBoxFollowsAndSetsTheSetting) {
  t.settings.soundPreview = true;
  SoundChooserDialog dialog(t.texts, t.settings, preview, "", t.programFolder.path(), nullptr);
  auto* box = dialog.findChild<QCheckBox*>("chk_sound_preview");
  EXPECT_TRUE(box->isChecked());
  box->click();
  EXPECT_FALSE(t.settings.soundPreview);
}

}  // namespace
}  // namespace sonarik
