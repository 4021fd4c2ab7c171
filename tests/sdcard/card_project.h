// A small project for the card writer tests: two slots with short WAV files beside the project.
#pragma once

#include <string>

#include "core/project.h"
#include "core/project_io.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {

inline Project two_slot_project(TestSession& ts, const TempFolder& folder) {
  Project p = new_project();
  p.filePath = folder.file("two.qtx");
  p.projectFolder = folder.path();
  folder.write("horn.wav", make_wav(1, 22050, 8, 100));
  folder.write("engine.wav", make_wav(2, 44100, 16, 400));
  p.slot(1).fileName = folder.file("horn.wav");
  p.slot(1).volume = 100;
  p.slot(2).fileName = folder.file("engine.wav");
  p.slot(2).volume = 80;
  check_sound_files(p, ts.session);
  return p;
}

}  // namespace sonarik::testing
