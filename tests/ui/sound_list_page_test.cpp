// The sound list, the pickers and the choosers in the offscreen platform, over a recording host.
#include "ui/sound_list_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <cmath>

#include "image/chooser_rules.h"
#include "image/sound_list_pages.h"
#include "sdcard/sound_conversion_offer.h"
#include "tests/support/test_session.h"
#include "ui/function_chooser_dialog.h"
#include "ui/function_picker.h"
#include "ui/main_context.h"
#include "ui/name_refresh.h"
#include "ui/sound_measurements.h"
#include "ui/waveform_thumb.h"

namespace sonarik {
namespace {

using testing::TestSession;

class SoundListFixture : public ::testing::Test {
 protected:
  TestSession t;
  Project project = testing::new_project();
  MainNotifier notifier;
  MainContext context{project, t.session, notifier};
  QWidget window;
  SoundListPage* page = nullptr;

  void SetUp() override {
    project.changed = false;
    project.soundsChanged = false;
    window.resize(1264, 640);
  }

  void show(int number) {
    page = new SoundListPage(context, number, &window);
    page->resize(window.size());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    page->refresh();
  }

  template <typename T>
  T* control(const QString& name) const {
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  std::string wav_file(const std::string& name) {
    t.programFolder.write(name, testing::make_wav(1, 44100, 16, 400));
    return t.programFolder.file(name);
  }
};

TEST_F(SoundListFixture, ChoosingAFileForSlot100FillsItsCompanions) {
  const std::string start = wav_file("horn_start.wav");
  const std::string loop = wav_file("horn_schleife.wav");
  show(3);
  t.host.openChoices.push_back(start);
  QTest::mouseClick(control<QToolButton>("cmd_open(0)"), Qt::RightButton);
  EXPECT_EQ(project.slot(100).fileName, start);
  EXPECT_EQ(project.slot(101).fileName, loop);
  EXPECT_EQ(project.slot(102).fileName, "");
  EXPECT_EQ(control<QLineEdit>("txt_filename(1)")->text().toStdString(), loop);
  EXPECT_TRUE(project.changed);
  EXPECT_TRUE(project.soundsChanged);
  ASSERT_EQ(t.host.dialogs.size(), 1u);
  EXPECT_EQ(t.host.dialogs[0].filter, sound_file_filter("<1610>") + ";;<281>");
}

TEST_F(SoundListFixture, AChosenOrDroppedFileTheModuleCannotPlayIsConvertedOnYes) {
  t.programFolder.write("phone.wav", testing::make_wav(2, 48000, 16, 4800));
  const std::string phone = t.programFolder.file("phone.wav");
  const std::string converted = t.programFolder.file("phone-44100Hz-16bit.wav");
  show(3);
  t.host.answers = {Answer::No};
  t.host.openChoices.push_back(phone);
  QTest::mouseClick(control<QToolButton>("cmd_open(0)"), Qt::RightButton);
  EXPECT_EQ(project.slot(100).fileName, "");
  EXPECT_FALSE(t.programFolder.exists("phone-44100Hz-16bit.wav"));

  // Dropping the same file onto the row's file box asks again; Yes fills the slot.
  t.host.answers = {Answer::Yes};
  QLineEdit* box = control<QLineEdit>("txt_filename(0)");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(phone))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &drop);
  EXPECT_EQ(project.slot(100).fileName, converted);
  EXPECT_EQ(box->text().toStdString(), converted);
  EXPECT_EQ(project.slot(100).sampleRate, 44100);
  EXPECT_TRUE(project.soundsChanged);
  ASSERT_EQ(t.host.messages.size(), 3u);  // question, refusal; question
  EXPECT_EQ(t.host.messages[2].title, "<1600>");
}

TEST_F(SoundListFixture, CancelledFileDialogChangesNothing) {
  show(3);
  t.host.openChoices.push_back(std::nullopt);
  QTest::mouseClick(control<QToolButton>("cmd_open(0)"), Qt::RightButton);
  EXPECT_FALSE(project.changed);
  EXPECT_FALSE(project.soundsChanged);
}

TEST_F(SoundListFixture, VolumeOutsideTenToThreeHundredIsRefused) {
  struct Case {
    const char* typed;
    int stored;
    bool refused;
  };
  show(1);
  QLineEdit* volume = control<QLineEdit>("txt_volume(0)");
  QLineEdit* next = control<QLineEdit>("txt_volume(1)");
  for (const Case& c : std::vector<Case>{{"5", 100, true},
                                         {"301", 100, true},
                                         {"", 100, true},
                                         {"300", 300, false},
                                         {"010", 10, false}}) {
    project.slot(1).volume = 100;
    t.host.messages.clear();
    volume->setFocus(Qt::TabFocusReason);
    volume->selectAll();
    QTest::keyClick(volume, Qt::Key_Backspace);
    QTest::keyClicks(volume, c.typed);
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(project.slot(1).volume, c.stored) << c.typed;
    EXPECT_EQ(t.host.messages.size(), c.refused ? 1u : 0u) << c.typed;
    if (c.refused) {
      EXPECT_EQ(t.host.messages[0].text, "<328>10 - 300<330>");
      EXPECT_TRUE(QTest::qWaitFor([volume] { return volume->hasFocus(); }, 2000)) << c.typed;
    }
  }
  EXPECT_TRUE(project.soundsChanged);
}

TEST_F(SoundListFixture, OnlyDigitsReachTheVolumeBox) {
  show(1);
  QLineEdit* volume = control<QLineEdit>("txt_volume(0)");
  volume->clear();
  QTest::keyClicks(volume, "1a2,5");
  EXPECT_EQ(volume->text(), "125");
}

TEST_F(SoundListFixture, Output16ShowsCheckedForANegativeMask) {
  project.slot(1).outputs = -32768;
  show(1);
  EXPECT_TRUE(control<QCheckBox>("chk_ausgang16(0)")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("chk_ausgang15(0)")->isChecked());
  control<QCheckBox>("chk_ausgang16(0)")->click();
  EXPECT_EQ(project.slot(1).outputs, 0);
  EXPECT_TRUE(project.changed);
}

TEST_F(SoundListFixture, ScrollingMarksNothingChanged) {
  project.slot(74).volume = 250;
  show(1);
  QScrollBar* scroll = control<QScrollBar>("scroll_sound");
  EXPECT_TRUE(scroll->isVisible());
  scroll->setValue(scroll->maximum());
  const int lastRow = static_cast<int>(sound_page_slots(1).size()) - scroll->maximum() - 1;
  EXPECT_EQ(control<QLabel>(QString("lab_beschreibung(%1)").arg(lastRow))->text(),
            "<152> FG4 <-- FG5<409>:");
  EXPECT_EQ(control<QLineEdit>(QString("txt_volume(%1)").arg(lastRow))->text(), "250");
  EXPECT_FALSE(project.changed);
  EXPECT_FALSE(project.soundsChanged);
}

TEST_F(SoundListFixture, ChooserEnablingForMultiFunction2AndTheFunctionSequencePicker) {
  show(1);
  FunctionChooserDialog& chooser = FunctionChooserDialog::of(page);
  chooser.apply_captions(project, t.texts);
  struct Case {
    FunctionPicker picker;
    int greyed, offered;
  };
  for (const Case& c : std::vector<Case>{{{PickerWindow::Main, 267}, 125, 124},
                                         {{PickerWindow::Main, 269}, 125, 126},
                                         {{PickerWindow::Main, 276, 3}, 132, 130}}) {
    chooser.prepare(project.cv, c.picker, 0);
    EXPECT_FALSE(chooser.option(c.greyed)->isEnabled()) << c.picker.number;
    EXPECT_TRUE(chooser.option(c.offered)->isEnabled()) << c.picker.number;
    EXPECT_TRUE(chooser.option(0)->isChecked());
  }
  EXPECT_EQ(chooser.option(0)->text(), "<136>");
}

TEST_F(SoundListFixture, Function12NamesItsFileUntilTheFileIsRemoved) {
  project.slot(115).fileName = wav_file("siren.wav");
  project.cv.set(50, 12);  // multiswitch 1, position 0
  show(3);
  auto* picker = new FunctionPickerControl(FunctionPickerControl::Kind::Function, 6, &window);
  refresh_function_names(context, &window);
  EXPECT_EQ(picker->funktion_nr(), 12);
  EXPECT_EQ(picker->funktion(), "<125> 12 (siren.wav)");
  // The file first, then the setting the picker edits, as on the configuration page.
  EXPECT_EQ(picker->toolTip(), "siren.wav\n<1003> 50");
  ASSERT_EQ(control<QLabel>("lab_beschreibung(15)")->text(), "<125> 12:");
  control<QToolButton>("cmd_delete(15)")->click();
  EXPECT_EQ(picker->funktion(), "<125> 12");
  EXPECT_EQ(picker->toolTip(), "<1003> 50");
  EXPECT_EQ(project.slot(115).volume, 100);
}

TEST_F(SoundListFixture, HintLineNamesWhatTheControlUnderTheMouseDoes) {
  show(1);
  struct Case {
    const char* control;
    const char* hint;
  };
  for (const Case& c : std::vector<Case>{{"lab_beschreibung(0)", "<167><180>\n\n<194>"},
                                         {"cmd_play(2)", "<186><168><187>"},
                                         {"chk_sequenz4(0)", "<191><425>4<192><167><193>"},
                                         {"lab_laenge(0)", ""}}) {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(control<QWidget>(c.control), &enter);
    EXPECT_EQ(control<QLabel>("lab_ausgeloest")->text(), c.hint) << c.control;
  }
}

TEST_F(SoundListFixture, LockedWindowIgnoresTheRowButtons) {
  show(1);
  notifier.set_locked(true);
  EXPECT_FALSE(control<QToolButton>("cmd_open(0)")->isEnabled());
  t.host.openChoices.push_back(wav_file("x.wav"));
  QTest::mouseClick(control<QToolButton>("cmd_open(0)"), Qt::RightButton);
  EXPECT_EQ(project.slot(1).fileName, "");
}

// The idle sound's row draws its waveform once measured in the background; its sound view shows
// the clicking seam, and the crossfade asked for there gives the slot a new file as one step.
TEST_F(SoundListFixture, RowWaveformOpensTheSoundViewWhoseCrossfadeMendsTheSeam) {
  std::string data;
  for (int i = 0; i < 44137; ++i)  // a 441 Hz tone cut mid-cycle
    testing::put_le(data, static_cast<uint32_t>(std::lround(16000 * std::sin(i * 0.0628318))), 2);
  t.programFolder.write(
      "idle.wav", testing::wav_header(1, 44100, 16, static_cast<uint32_t>(data.size())) + data);
  const std::string original = t.programFolder.read("idle.wav");
  project.slot(3).fileName = t.programFolder.file("idle.wav");
  project.slot(3).volume = 100;
  int edits = 0;
  QObject::connect(&notifier, &MainNotifier::edited, [&edits] { ++edits; });
  show(1);
  ASSERT_TRUE(shared_sound_measurements(notifier).wait_until_measured(10000));
  // Page 1 lists slots 1, 2, 3 first.
  EXPECT_FALSE(control<WaveformThumb>("pic_waveform(0)")->has_sound());
  EXPECT_TRUE(control<WaveformThumb>("pic_waveform(2)")->has_sound());

  bool crossfadeOffered = false, volumeOffered = true;
  QTimer::singleShot(0, [&] {
    QWidget* view = QApplication::activeModalWidget();
    ASSERT_NE(view, nullptr);
    auto* crossfade = view->findChild<QPushButton*>("cmd_crossfade");
    crossfadeOffered = crossfade->isEnabled();
    volumeOffered = view->findChild<QPushButton*>("cmd_suggested_volume")->isEnabled();
    QTest::mouseClick(crossfade, Qt::LeftButton);
    // The mended loop no longer clicks, so it is not offered again.
    EXPECT_FALSE(crossfade->isEnabled());
    QTest::mouseClick(view->findChild<QPushButton*>("cmd_close"), Qt::LeftButton);
  });
  QTest::mouseClick(control<WaveformThumb>("pic_waveform(2)"), Qt::LeftButton);
  EXPECT_TRUE(crossfadeOffered);
  EXPECT_FALSE(volumeOffered);
  EXPECT_EQ(project.slot(3).fileName, t.programFolder.file("idle-loop.wav"));
  EXPECT_EQ(t.programFolder.read("idle.wav"), original);
  EXPECT_EQ(control<QLineEdit>("txt_filename(2)")->text().toStdString(),
            t.programFolder.file("idle-loop.wav"));
  EXPECT_EQ(edits, 1);
  EXPECT_TRUE(project.soundsChanged);
}

}  // namespace
}  // namespace sonarik
