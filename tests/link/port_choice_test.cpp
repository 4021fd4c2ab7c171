// What the port list makes of a row picked or a text typed, and which row shows a stored choice.
#include "link/port_choice.h"

#include <gtest/gtest.h>

namespace sonarik {
namespace {

const std::vector<PortEntry> kPresent = {{1, "/dev/ttyUSB0", "FT232R USB UART"},
                                         {2, "/dev/ttyS0", ""}};

TEST(PortChoice, PickedOrTypedTextBecomesDeviceAndNumber) {
  struct Case {
    std::string text;
    uint8_t number;
    std::string device;
  };
  for (const Case& c : std::vector<Case>{
           {"Automatic", 0, ""},
           {"  ", 0, ""},
           {"/dev/ttyUSB0 \u2014 FT232R USB UART", 1, "/dev/ttyUSB0"},
           {"/dev/ttyS0", 2, "/dev/ttyS0"},
           {"/dev/pts/4", 0, "/dev/pts/4"},  // typed, not in the list: kept as a path
           {" /dev/pts/5 ", 0, "/dev/pts/5"},
           {"7", 7, ""},  // a bare number as older versions stored it
           {"33", 0, "33"},
       }) {
    AppSettings settings;
    settings.serialPortIndex = 9;
    settings.serialDevice = "/dev/old";
    EXPECT_EQ(choose_port_text(settings, c.text, "Automatic", kPresent), PortChoiceResult::Chosen)
        << c.text;
    EXPECT_EQ(settings.serialPortIndex, c.number) << c.text;
    EXPECT_EQ(settings.serialDevice, c.device) << c.text;
  }
}

TEST(PortChoice, TextThatTheSettingsFileCannotKeepIsRefused) {
  AppSettings settings;
  settings.serialDevice = "/dev/ttyUSB0";
  EXPECT_EQ(choose_port_text(settings, "/dev/pts/1\n[RS232]", "Automatic", kPresent),
            PortChoiceResult::Refused);
  EXPECT_EQ(settings.serialDevice, "/dev/ttyUSB0");
}

TEST(PortChoice, StoredChoiceSelectsItsRowOrShowsAsText) {
  struct Case {
    uint8_t number;
    std::string device;
    int row;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{0, "", 0, "0"},
                                         {2, "", 2, "2"},  // an old settings file's number
                                         {0, "/dev/ttyUSB0", 1, "/dev/ttyUSB0"},
                                         {5, "", -1, "5"},
                                         {0, "/dev/pts/3", -1, "/dev/pts/3"}}) {
    AppSettings settings;
    settings.serialPortIndex = c.number;
    settings.serialDevice = c.device;
    EXPECT_EQ(chosen_port_row(settings, kPresent), c.row) << c.device << c.number;
    EXPECT_EQ(chosen_port_text(settings), c.text);
  }
}

}  // namespace
}  // namespace sonarik
