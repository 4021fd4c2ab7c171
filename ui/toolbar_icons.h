// The toolbar's icons: the desktop's icon theme where it has one, otherwise a small drawing of
// the program's own.
#pragma once

#include <QIcon>
#include <string_view>

namespace sonarik {

// `key` is the toolbar button key ("New", "Open", "Save", "Save_as", "Print", "SD_Card",
// "Datenkabel", "Sound_Simulation", "PDF").
QIcon toolbar_icon(std::string_view key);

}  // namespace sonarik
