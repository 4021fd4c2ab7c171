// A Session over a recording host, a table whose text n reads "<n>", and settings whose program
// folder is a fresh temporary folder.
#pragma once

#include <string>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/session.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_folder.h"

namespace sonarik::testing {

struct TestSession {
  TempFolder programFolder;
  RecordingHost host;
  LanguageTable texts = LanguageTable::numbered();
  AppSettings settings;
  Session session{host, texts, settings, {}};

  TestSession() { settings.programFolder = programFolder.path(); }
};

}  // namespace sonarik::testing
