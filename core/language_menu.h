// The entries of the language menu: the two languages the program always offers, then one entry
// for every further language file in the language folder.
#pragma once

#include <string>
#include <vector>

namespace sonarik {

// "Deutsch", "English", then the name of every other "*.lang" file of `folder` (without the
// extension) in the order the file system lists them.
std::vector<std::string> language_menu_names(const std::string& folder);

}  // namespace sonarik
