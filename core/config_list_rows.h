// The rows of the configuration page's lists, in the current language.
#pragma once

#include <string>
#include <vector>

#include "core/config_page_table.h"

namespace sonarik {

class LanguageTable;

// Every row a list can have; channel lists offer all 16 channels (the window shows as many as
// exist).
std::vector<std::string> list_rows(const LanguageTable& texts, ListRows rows);

}  // namespace sonarik
