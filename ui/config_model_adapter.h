// The one place where the configuration page meets the project: what a control shows, and an
// edit handed to the project. The widgets hold no rule; they show what this returns.
#pragma once

#include <string>
#include <vector>

#include "core/config_page_table.h"
#include "core/project.h"
#include "core/session.h"

namespace sonarik {

struct ShownState {
  std::string text;  // number fields and slider labels
  int value = 0;     // check boxes and options (0/1), list rows, slider positions
  bool enabled = true;
  bool visible = true;
  bool warn = false;  // a slider label outside the normal servo travel
  int low = 0;        // slider range
  int high = 0;
};

ShownState shown_state(const Project& project, const PageControl& control);

// Applies what the user did to `control` (a number field's text, "1"/"0" for a box, the row of a
// list, a slider position). Returns false when the value was refused and the control should
// show the project's value again.
bool edit_control(Project& project, Session& session, const PageControl& control,
                  const std::string& value);

// "CV 213", "CV 5 bit 4": how owners name the setting behind a control; empty for none.
std::string setting_tip(const PageControl& control);

// How many proportional channels the lists offer: 16 with a serial bus receiver, else 6.
int offered_channels(const Project& project);

}  // namespace sonarik
