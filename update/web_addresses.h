// The addresses of the maker's services: the upload, the update server and the pages the menus
// open. They come from the [WEB] section of soundmodul.ini and are empty until the user (or a
// distribution) sets them; the program knows no host of its own.
#pragma once

#include <string>

namespace sonarik {

struct AppSettings;

enum class WebLink { SupportForum, FaqForum, SocialPage, SoundCenter };
inline constexpr WebLink kWebLinks[] = {WebLink::SupportForum, WebLink::FaqForum,
                                        WebLink::SocialPage, WebLink::SoundCenter};

struct WebAddresses {
  std::string upload;  // full address of the project upload script
  std::string update;  // handed to the updater
  std::string supportForum;
  std::string faqForum;
  std::string socialPage;
  std::string soundCenter;

  const std::string& page(WebLink link) const;
};

// Only http and https addresses are taken: a value of another kind (a local file, a program
// link) reads as not set, so the settings file cannot make a menu entry run something.
WebAddresses load_web_addresses(const AppSettings& settings);

bool is_web_address(const std::string& value);

}  // namespace sonarik
