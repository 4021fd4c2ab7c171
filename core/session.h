// What a long operation needs besides the project: the user (Host), the texts, the program's
// settings and folder, and the shared operation flags.
#pragma once

#include <string>

#include "core/app_settings.h"
#include "core/host.h"
#include "core/language_table.h"
#include "core/operation_context.h"

namespace sonarik {

struct Session {
  Host& host;
  LanguageTable& texts;
  AppSettings& settings;
  OperationContext ops;
  // The command line keeps a slot's file name when the sound-file check cannot use the file:
  // nobody answered for it, and a command about something else must not change the slot.
  bool keepUnusableSounds = false;

  const std::string& text(int n) const { return texts.text(n); }
};

}  // namespace sonarik
