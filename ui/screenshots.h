// Pictures of the main window's pages and of the chooser windows, for reviewing the look
// without a display.
#pragma once

#include <string>

namespace sonarik {

class MainWindow;
struct MainContext;

// Renders each page of the main tab strip into `folder` as "frm_main_page<N>.png", and the
// function, output and sound choosers under their window names. Returns the number of files
// written.
int write_screenshots(MainWindow& window, MainContext& context, const std::string& folder);

}  // namespace sonarik
