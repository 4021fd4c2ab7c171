// The sound list on pages 1 to 5 of the main tab strip.
#pragma once

class QWidget;

namespace sonarik {

struct MainContext;

// The sound list of main page `page` (1..5).
QWidget* make_sound_page(MainContext& context, int page, QWidget* parent);

}  // namespace sonarik
