#include "core/program_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

// Which folder holds the settings and which the languages, for the layouts a program runs from.
TEST(ProgramFolders, BuildTreePortableFolderAndInstalledProgram) {
  TempFolder root;
  const std::string config = root.file("config/"), data = root.file("data/");
  setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  struct Case {
    const char* name;
    std::vector<std::string> files;   // below the case's folder
    std::string settings, languages;  // below the case's folder; "@" the XDG config folder
  };
  const Case cases[] = {
      {"build", {"bin/English.lang"}, "bin/", "bin/"},
      {"portable", {"bin/soundmodul.ini"}, "bin/", "bin/"},
      // Root can write /usr/bin: an installed program must still keep settings out of it.
      {"installed", {"bin/sonarik", "share/sonarik/English.lang"}, "@", "share/sonarik/"},
      {"stray-ini", {"bin/soundmodul.ini", "share/sonarik/English.lang"}, "@", "share/sonarik/"},
  };
  for (const Case& c : cases) {
    const std::string base = root.file(c.name) + "/";
    for (const std::string& file : c.files) {
      std::filesystem::create_directories(std::filesystem::path(base + file).parent_path());
      root.write(std::string(c.name) + "/" + file, "x");
    }
    const ProgramFolders found = find_program_folders(base + "bin/", "");
    EXPECT_EQ(found.settings, c.settings == "@" ? config + "sonarik/" : base + c.settings)
        << c.name;
    EXPECT_EQ(std::filesystem::path(found.languages).lexically_normal(),
              std::filesystem::path(base + c.languages).lexically_normal())
        << c.name;
  }
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace sonarik
