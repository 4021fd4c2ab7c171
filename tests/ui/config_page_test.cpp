// The configuration page in the offscreen platform, one kind of control at a time: what the user
// does with the widget reaches the project through the edit path, and every control the rules
// touch shows the project again.
#include "ui/config_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "tests/ui/gui_fixture.h"
#include "ui/function_picker.h"
#include "ui/light_switch_grid.h"
#include "ui/main_context.h"
#include "ui/switch_picture.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

constexpr int kConfigPage = 6;

// A started window showing the configuration page with every tab built.
struct ConfigFixture : GuiFixture {
  ConfigFixture() {
    start();
    window->show_page(kConfigPage);
    for (int t = 0; t < ConfigPage::kTabCount; ++t) window->config_page()->ensure_built(t);
  }
  template <typename W>
  W* find(const char* name) {
    W* widget = window->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
};

TEST(ConfigPage, TabsAreBuiltWhenFirstShown) {
  GuiFixture g;
  g.start();
  EXPECT_EQ(g.window->findChild<QLineEdit*>("txt_cv(213)"), nullptr);
  g.window->show_page(kConfigPage);
  EXPECT_NE(g.window->findChild<QLineEdit*>("txt_cv(213)"), nullptr);  // the first tab
  EXPECT_EQ(g.window->findChild<QLineEdit*>("txt_cv(480)"), nullptr);  // the channel tab
  g.window->config_page()->tabs()->setCurrentIndex(5);
  EXPECT_NE(g.window->findChild<QLineEdit*>("txt_cv(480)"), nullptr);
}

TEST(ConfigPage, EveryListOffersRowsAndShowsOne) {
  ConfigFixture g;
  const auto lists = g.window->config_page()->findChildren<QComboBox*>();
  EXPECT_FALSE(lists.empty());
  for (const QComboBox* list : lists) {
    EXPECT_GT(list->count(), 0) << list->objectName().toStdString();
    EXPECT_GE(list->currentIndex(), 0) << list->objectName().toStdString();
  }
}

TEST(ConfigPage, NumberFieldTakesTheFilteredTextAndRestoresARefusedOne) {
  ConfigFixture g;
  auto* field = g.find<QLineEdit>("txt_cv(213)");
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "7.5");
  EXPECT_EQ(field->text().toStdString(), "7,5");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(g.project().cv.value(213), 7.5);
  EXPECT_TRUE(g.project().changed);
  EXPECT_EQ(field->toolTip().toStdString(), "CV 213");

  field->selectAll();
  QTest::keyClicks(field, "3,0");
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0].icon, MessageIcon::Critical);
  EXPECT_NE(g.messages[0].text.find("4,5 - 18,0"), std::string::npos);
  EXPECT_EQ(field->text().toStdString(), "7,5");
  EXPECT_DOUBLE_EQ(g.project().cv.value(213), 7.5);
}

TEST(ConfigPage, CheckBoxRulesReachTheOtherBoxes) {
  ConfigFixture g;
  auto* ekmfa = g.find<QCheckBox>("chk_cv005(1)");
  auto* multiswitch = g.find<QCheckBox>("chk_cv005(4)");
  ekmfa->click();
  EXPECT_TRUE(g.project().cv.bit(5, 1));
  EXPECT_TRUE(ekmfa->isChecked());
  multiswitch->click();
  EXPECT_TRUE(g.project().cv.bit(5, 4));
  EXPECT_FALSE(g.project().cv.bit(5, 1));
  EXPECT_FALSE(ekmfa->isChecked());
  EXPECT_EQ(multiswitch->toolTip().toStdString(), "CV 5 bit 4");
}

TEST(ConfigPage, OptionSelectsItselfAndLeavesItsGroup) {
  ConfigFixture g;
  g.find<QRadioButton>("opt_cv_473(2)")->click();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(g.find<QRadioButton>(qPrintable(QString("opt_cv_473(%1)").arg(i)))->isChecked(),
              i == 2)
        << i;
  EXPECT_TRUE(g.project().cv.bit(473, 2));
}

TEST(ConfigPage, ChannelListFreesItsChannelEverywhere) {
  ConfigFixture g;
  g.find<QCheckBox>("chk_cv005(4)")->click();
  auto* servo = g.find<QComboBox>("cmb_servo_direkt(2)");
  emit servo->activated(5);  // Prop #3
  ASSERT_EQ(g.project().cv.integer(322), 5);
  EXPECT_FALSE(g.find<QCheckBox>("chk_cv005(4)")->isChecked());

  auto* volume = g.find<QComboBox>("cmb_prop_volume");
  emit volume->activated(3);
  EXPECT_EQ(g.project().cv.integer(216), 3);
  EXPECT_EQ(servo->currentIndex(), 0);
  EXPECT_EQ(g.project().cv.integer(322), 0);
}

TEST(ConfigPage, SerialBusBringsTheExtraChannels) {
  ConfigFixture g;
  auto* volume = g.find<QComboBox>("cmb_prop_volume");
  auto* channels = g.find<QTabBar>("xts_prop");
  EXPECT_EQ(volume->count(), 7);
  EXPECT_FALSE(channels->isTabVisible(5));
  g.find<QCheckBox>("chk_cv476(1)")->click();
  EXPECT_EQ(volume->count(), 17);
  EXPECT_TRUE(channels->isTabVisible(14));
  EXPECT_FALSE(g.find<QCheckBox>("chk_cv148(0)")->isHidden());
  g.find<QCheckBox>("chk_cv476(1)")->click();
  EXPECT_EQ(volume->count(), 7);
  EXPECT_FALSE(channels->isTabVisible(5));
}

TEST(ConfigPage, ChannelTakenByARoleGreysItsPickersAndSaysWhy) {
  ConfigFixture g;
  EXPECT_EQ(g.find<QTabBar>("xts_prop")->currentIndex(), 1);  // the page opens on Prop #3
  auto* picker = g.find<FunctionPickerControl>("uctr_funktion(96)");
  auto* reason = g.find<QLabel>("lab_prop_verfuegbar");
  EXPECT_TRUE(picker->isEnabled());
  EXPECT_TRUE(reason->text().isEmpty());
  g.find<QCheckBox>("chk_cv005(4)")->click();
  EXPECT_FALSE(picker->isEnabled());
  EXPECT_EQ(reason->text().toStdString(), g.program.session.texts.text(498));
  EXPECT_TRUE(g.find<QGroupBox>("fra_config(17)")->title().endsWith("3"));
}

TEST(ConfigPage, ControlPadPickersCarryTheirRowBandColour) {
  ConfigFixture g;
  const QColor red(255, 192, 192), green(192, 255, 192), yellow(255, 255, 192), blue(192, 192, 255);
  const std::pair<const char*, QColor> cases[] = {
      {"uctr_funktion(277)", red},    {"uctr_funktion(288)", red},  {"uctr_funktion(289)", green},
      {"uctr_funktion(312)", yellow}, {"uctr_funktion(324)", blue}, {"uctr_funktion(389)", red},
      {"uctr_funktion(413)", yellow}, {"uctr_funktion(436)", blue}, {"uctr_funktion(325)", {}},
      {"uctr_funktion(96)", {}},
  };
  for (const auto& [name, colour] : cases)
    EXPECT_EQ(g.find<FunctionPickerControl>(name)->back_color(), colour) << name;
}

TEST(ConfigPage, SliderShowsMillisecondsAndFollowsItsTravelBox) {
  ConfigFixture g;
  auto* slider = g.find<QSlider>("sli_servo(1)");
  auto* label = g.find<QLabel>("lab_servo(1)");
  EXPECT_EQ(slider->maximum(), 2000);
  slider->setValue(1800);
  EXPECT_EQ(g.project().cv.integer(302), 1800);
  // Milliseconds are written with the user's decimal mark.
  const std::string mark(1, g.program.host.decimal_mark());
  EXPECT_EQ(label->text().toStdString(), "1" + mark + "800 ms");
  g.find<QCheckBox>("chk_cv006(4)")->click();
  EXPECT_EQ(slider->minimum(), 700);
  EXPECT_EQ(slider->maximum(), 2300);
  slider->setValue(2200);
  EXPECT_EQ(label->text().toStdString(), "2" + mark + "200 ms");
  EXPECT_TRUE(label->styleSheet().contains("red"));
}

TEST(ConfigPage, PickersShowTheProjectAfterALoad) {
  ConfigFixture g;
  g.project().cv.set(50, 17);  // multiswitch 1 position 0
  g.project().cv.set(150, 3);  // output 1 type
  emit g.program.context.notifier.projectChanged();
  EXPECT_EQ(g.find<FunctionPickerControl>("uctr_funktion(6)")->funktion_nr(), 17);
  EXPECT_EQ(g.find<FunctionPickerControl>("uctr_ausgang(0)")->funktion_nr(), 3);
  EXPECT_EQ(g.find<FunctionPickerControl>("uctr_funktion(6)")->toolTip().toStdString(), "CV 50");
}

// How many pixels of the picture's upper and lower half carry the knob's colour.
std::pair<int, int> knob_pixels(QWidget& picture) {
  const QImage image = picture.grab().toImage();
  const QColor knob = picture.palette().color(QPalette::Active, QPalette::Highlight);
  int upper = 0, lower = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == knob) ++(y < image.height() / 2 ? upper : lower);
  return {upper, lower};
}

TEST(ConfigPage, SwitchPicturesShowTheLeverAndFollowTheMultiswitchType) {
  ConfigFixture g;
  auto* up = g.find<SwitchPicture>("pic_nautic(0)");
  auto* down = g.find<SwitchPicture>("pic_nautic(1)");
  ASSERT_TRUE(up && down);
  const auto [upUpper, upLower] = knob_pixels(*up);
  const auto [downUpper, downLower] = knob_pixels(*down);
  EXPECT_GT(upUpper, upLower);
  EXPECT_GT(downLower, downUpper);

  // Type row 5 has twelve switch positions: the thirteenth goes with its label and picker.
  emit g.find<QComboBox>("cmb_nautic_typ")->activated(5);
  EXPECT_FALSE(g.find<SwitchPicture>("pic_nautic(11)")->isHidden());
  for (const char* gone :
       {"pic_nautic(12)", "Label4(12)", "uctr_funktion(18)", "chk_nautic_memory(12)"})
    EXPECT_TRUE(g.find<QWidget>(gone)->isHidden()) << gone;
  EXPECT_FALSE(g.find<QWidget>("pic_nautic2(12)")->isHidden());
  emit g.find<QComboBox>("cmb_nautic_typ")->activated(4);
  EXPECT_FALSE(g.find<QWidget>("uctr_funktion(29)")->isHidden());
}

TEST(ConfigPage, PadLinesGoWithThePickersOfThePadType) {
  ConfigFixture g;
  g.project().cv.set(902, 1);  // pad 1 of a type that has all 48 keys
  emit g.program.context.notifier.projectChanged();
  auto* line = g.find<QFrame>("Line1(21)");
  EXPECT_FALSE(line->isHidden());
  EXPECT_EQ(line->frameShape(), QFrame::HLine);
  EXPECT_FALSE(g.find<QWidget>("uctr_funktion(288)")->isHidden());
  emit g.find<QComboBox>("cmb_pad_typ(0)")->activated(0);
  EXPECT_TRUE(line->isHidden());
  EXPECT_TRUE(g.find<QFrame>("Line1(22)")->isHidden());
  EXPECT_TRUE(g.find<QWidget>("uctr_funktion(288)")->isHidden());
}

TEST(ConfigPage, OutputRowShowsTheFieldsAndTipsOfItsType) {
  ConfigFixture g;
  g.project().cv.set(150, 13);  // output 1: left indicator, no parameters in European mode
  emit g.program.context.notifier.projectChanged();
  auto* fieldA = g.find<QLineEdit>("txt_cv(174)");
  auto* brightness = g.find<QComboBox>("cmb_pwm(0)");
  EXPECT_TRUE(fieldA->isHidden());
  EXPECT_TRUE(g.find<QLineEdit>("txt_cv(186)")->isHidden());
  EXPECT_EQ(brightness->toolTip().toStdString(), "CV 162");

  g.find<QCheckBox>("chk_cv005(3)")->click();  // American indicators have a brightness
  EXPECT_FALSE(fieldA->isHidden());
  EXPECT_TRUE(g.find<QLineEdit>("txt_cv(186)")->isHidden());
  EXPECT_EQ(fieldA->text().toStdString(), "20");
  const QStringList tip = fieldA->toolTip().split('\n');
  ASSERT_EQ(tip.size(), 2);
  EXPECT_TRUE(tip[0].endsWith("(0-100%)"));
  EXPECT_EQ(tip[1].toStdString(), "CV 174");
  EXPECT_TRUE(brightness->toolTip().endsWith("\nCV 162"));
}

TEST(ConfigPage, OutputRemarkNamesTheOutputInEveryPicker) {
  ConfigFixture g;
  g.project().cv.set(152, 1);  // output 3: steady
  emit g.program.context.notifier.projectChanged();
  auto* remark = g.find<QLineEdit>("txt_a_name(2)");
  EXPECT_FALSE(remark->isHidden());
  EXPECT_TRUE(g.find<QLineEdit>("txt_a_name(3)")->isHidden());
  g.project().cv.set(903, 33);  // control pad 1, first key: output 3
  emit g.program.context.notifier.projectChanged();
  remark->setText("Cab light");
  emit remark->editingFinished();
  EXPECT_EQ(g.project().outputRemarks[2], "Cab light");
  EXPECT_TRUE(
      g.find<FunctionPickerControl>("uctr_funktion(277)")->funktion().contains("Cab light"));
  EXPECT_TRUE(g.project().changed);
}

// Every tab and sub tab shows all its frames in a 1280 x 800 window, in both languages: a
// control that only a scroll bar reaches is easily missed.
TEST(ConfigPage, EveryTabFitsTheWindowWithoutScrolling) {
  for (const char* language : {"English", "Deutsch"}) {
    GuiFixture g;
    g.write_settings(std::string("[SETTINGS]\r\nLANGUAGE=") + language + "\r\n");
    g.start();
    // Sized after showing: the offscreen screen is smaller, and a window is fitted into its
    // screen when it shows.
    g.window->show();
    g.window->resize(1280, 800);
    g.window->show_page(kConfigPage);
    ConfigPage& page = *g.window->config_page();
    for (int t = 0; t < ConfigPage::kTabCount; ++t) {
      page.tabs()->setCurrentIndex(t);
      auto* strip = page.tab_page(t)->findChild<QTabWidget*>();
      for (int s = 0; s < (strip ? strip->count() : 1); ++s) {
        if (strip) strip->setCurrentIndex(s);
        // A new tab's layout settles over a few turns of the event loop (captions, then the
        // splitter above the driving-sound diagram).
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        for (QScrollArea* area : page.tab_page(t)->findChildren<QScrollArea*>()) {
          if (!area->isVisible()) continue;
          const QSize needed = area->widget()->minimumSizeHint();
          EXPECT_LE(needed.height(), area->viewport()->height())
              << language << " tab " << t << " sub tab " << s;
          EXPECT_LE(needed.width(), area->viewport()->width())
              << language << " tab " << t << " sub tab " << s;
        }
      }
    }
  }
}

TEST(ConfigPage, LightSwitchCellsToggleAndRangeListsHideRows) {
  ConfigFixture g;
  auto* grid = g.find<LightSwitchGrid>("tab_ls");
  const int before = g.project().cv.integer(728);
  emit grid->cellClicked(0, 1);
  EXPECT_EQ(g.project().cv.integer(728), before ^ 1);
  EXPECT_EQ(grid->item(0, 1)->text().isEmpty(), ((before ^ 1) & 1) == 0);
  emit g.find<QComboBox>("cmb_lichtschalter(0)")->activated(2);
  EXPECT_TRUE(grid->isRowHidden(0));
  EXPECT_TRUE(grid->isRowHidden(1));
  EXPECT_FALSE(grid->isRowHidden(2));
}

TEST(ConfigPage, ResetButtonRestoresItsGroup) {
  ConfigFixture g;
  const int row0 = g.project().cv.integer(728);
  emit g.find<LightSwitchGrid>("tab_ls")->cellClicked(0, 1);
  ASSERT_NE(g.project().cv.integer(728), row0);
  g.find<QPushButton>("cmd_reset(3)")->click();
  EXPECT_EQ(g.project().cv.integer(728), row0);
  EXPECT_TRUE(g.messages.empty());
}

}  // namespace
}  // namespace sonarik
