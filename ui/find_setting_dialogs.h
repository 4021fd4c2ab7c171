// The two boxes of Edit > Find a setting: the query, and the choice among several matches with
// their tab paths. The window runs them; the screenshots show them as the user meets them.
#pragma once

#include <QInputDialog>
#include <memory>
#include <vector>

#include "image/setting_search.h"

namespace sonarik {

std::unique_ptr<QInputDialog> find_query_dialog(const LanguageTable& texts, QWidget* parent);
std::unique_ptr<QInputDialog> find_choice_dialog(const LanguageTable& texts,
                                                 const std::vector<SettingMatch>& matches,
                                                 QWidget* parent);

}  // namespace sonarik
