// The rows of the configuration page's lists, in the current language.
#pragma once

#include <string>
#include <vector>

#include "core/config_page_table.h"

namespace sonarik {

class LanguageTable;

// `channels` is the number of proportional channels the lists offer (6, or 16 with a serial bus
// receiver).
std::vector<std::string> list_rows(const LanguageTable& texts, ListRows rows, int channels);

}  // namespace sonarik
