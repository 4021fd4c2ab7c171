/*
 * Reads the six service addresses from the [WEB] section, keeping a value only when it passes
 * is_web_address, and maps each menu link to its address.
 */
#include "update/web_addresses.h"

#include <cctype>

#include "core/app_settings.h"
#include "core/ini_file.h"

namespace sonarik {
namespace {

constexpr const char* kSection = "WEB";

std::string read_address(const IniFile& ini, const char* key) {
  std::string value = ini.value(kSection, key);
  // A rejected value becomes empty, the same as an absent key.
  return is_web_address(value) ? value : std::string();
}

bool starts_with_ignoring_case(const std::string& value, std::string_view prefix) {
  if (value.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(value[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

const std::string& WebAddresses::page(WebLink link) const {
  switch (link) {
    case WebLink::SupportForum:
      return supportForum;
    case WebLink::FaqForum:
      return faqForum;
    case WebLink::SocialPage:
      return socialPage;
    case WebLink::SoundCenter:
      // SoundCenter, and any value outside the enumerators, returns soundCenter after the switch.
      break;
  }
  return soundCenter;
}

bool is_web_address(const std::string& value) {
  for (std::string_view scheme : {"http://", "https://"})
    if (starts_with_ignoring_case(value, scheme) && value.size() > scheme.size() &&
        value.find_first_of(" \t\r\n") == std::string::npos)
      return true;
  return false;
}

WebAddresses load_web_addresses(const AppSettings& settings) {
  IniFile ini;
  ini.load(settings.file_path());  // a missing file leaves every address unset
  WebAddresses out;
  out.upload = read_address(ini, "UPLOAD");
  out.update = read_address(ini, "UPDATE");
  out.supportForum = read_address(ini, "FORUM");
  out.faqForum = read_address(ini, "FAQ");
  out.socialPage = read_address(ini, "SOCIAL");
  out.soundCenter = read_address(ini, "SOUND-CENTER");
  return out;
}

}  // namespace sonarik
