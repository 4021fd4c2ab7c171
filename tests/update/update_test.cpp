#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_settings.h"
#include "tests/support/temp_folder.h"
#include "update/updater_command.h"
#include "update/upload_body.h"
#include "update/web_addresses.h"

namespace sonarik {
namespace {

using testing::TempFolder;

TEST(UpdaterCommand, ParameterLineCarriesSevenItemsAndTheLanguage) {
  struct Case {
    const char* language;
    const char* line;
  };
  for (const Case& c : std::vector<Case>{
           {"Deutsch", "*QTX-1 Sonarik *V1.40a *sonarik *4711 *https://example.org/u/ *2 *de"},
           {"English", "*QTX-1 Sonarik *V1.40a *sonarik *4711 *https://example.org/u/ *2 *gb"},
           {"", "*QTX-1 Sonarik *V1.40a *sonarik *4711 *https://example.org/u/ *2 *gb"}}) {
    const UpdaterCall call{"sonarik", 4711, "https://example.org/u/", 2, c.language};
    EXPECT_EQ(updater_parameter_line(call), c.line) << c.language;
  }
}

TEST(UpdaterCommand, FindsTheUpdaterInItsOrder) {
  struct Case {
    std::vector<const char*> present;
    const char* found;  // nullptr: none
  };
  for (const Case& c :
       std::vector<Case>{{{}, nullptr},
                         {{"Updater"}, "Updater"},
                         {{"Updater.exe", "Updater"}, "Updater.exe"},
                         {{"U_p_d_a_t_e_r", "Updater.exe"}, "U_p_d_a_t_e_r"},
                         {{"U_p_d_a_t_e_r.exe", "Updater.exe"}, "U_p_d_a_t_e_r.exe"}}) {
    TempFolder folder;
    for (const char* name : c.present) folder.write(name, "x");
    const auto found = find_updater(folder.path());
    if (!c.found) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found) << c.found;
    EXPECT_EQ(*found, folder.file(c.found));
  }
}

TEST(UploadBody, HoldsTheFileUnchangedBetweenItsParts) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  const std::string expected =
      "--AaB03x\r\n"
      "Content-Disposition: form-data; name=\"datei\"; filename=\"/home/u/truck.qtx\"\r\n"
      "Content-Transfer-Encoding: binary\r\n"
      "Content-Type: application/octet-stream\r\n"
      "\r\n" +
      bytes +
      "\r\n"
      "--AaB03x\r\n"
      "Content-Disposition: form-data; name=\"variable1\"\r\n"
      "\r\n"
      "one\r\n"
      "--AaB03x\r\n"
      "Content-Disposition: form-data; name=\"variable2\"\r\n"
      "\r\n"
      "\r\n"
      "--AaB03x--";
  EXPECT_EQ(upload_body("/home/u/truck.qtx", bytes, "one", ""), expected);
}

TEST(UploadBody, OnlyTheOkMarkCountsAsAccepted) {
  EXPECT_TRUE(upload_accepted("<html>***OK***</html>"));
  EXPECT_FALSE(upload_accepted("**OK**"));
  EXPECT_FALSE(upload_accepted(""));
}

TEST(WebAddresses, OnlyWebAddressesAreTakenFromTheSettings) {
  TempFolder folder;
  folder.write("soundmodul.ini",
               "[WEB]\r\n"
               "UPLOAD=https://upload.example.org/p.php\r\n"
               "FORUM=http://forum.example.org/f\r\n"
               "FAQ=file:///etc/passwd\r\n"
               "SOCIAL=/usr/bin/xterm\r\n"
               "SOUND-CENTER=https://\r\n");
  AppSettings settings;
  settings.programFolder = folder.path();
  const WebAddresses web = load_web_addresses(settings);
  EXPECT_EQ(web.upload, "https://upload.example.org/p.php");
  EXPECT_EQ(web.page(WebLink::SupportForum), "http://forum.example.org/f");
  EXPECT_EQ(web.page(WebLink::FaqForum), "");
  EXPECT_EQ(web.page(WebLink::SocialPage), "");
  EXPECT_EQ(web.page(WebLink::SoundCenter), "");
  EXPECT_EQ(web.update, "");
}

TEST(WebAddresses, NoSettingsFileMeansNoAddresses) {
  TempFolder folder;
  AppSettings settings;
  settings.programFolder = folder.path();
  const WebAddresses web = load_web_addresses(settings);
  EXPECT_EQ(web.upload, "");
  for (WebLink link : kWebLinks) EXPECT_EQ(web.page(link), "");
}

}  // namespace
}  // namespace sonarik
