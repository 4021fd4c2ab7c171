// The look every tab strip of the main window shares: the active tab's caption in the
// program's blue, the others in the style's text colour.
#pragma once

class QTabWidget;

namespace sonarik {

void use_tab_colours(QTabWidget* tabs);

}  // namespace sonarik
