// Screen readers on Linux read a list box's name over the accessibility bus, and Qt's own
// interface answers it with the entry shown, so a frame of lists that all show "Off" reads as
// many controls named "Off". Here a list's name is the caption the window gives it; its value
// stays the entry shown.
#pragma once

namespace sonarik {

// Lets Qt's accessibility use the program's interface for every list box; called once per run,
// before the application object is made, so that it comes before Qt's own.
void install_combo_accessibility();

}  // namespace sonarik
