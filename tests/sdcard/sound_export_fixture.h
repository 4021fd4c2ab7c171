// A project whose slots name WAV files in a sound folder, checked as after loading, and a card
// folder to export into.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/project.h"
#include "core/project_io.h"
#include "tests/sdcard/wav_builder.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {

class SoundExportTest : public ::testing::Test {
 protected:
  // Puts a WAV file in the sound folder and names it in slot n with this volume.
  void use(int n, const std::string& name, const std::string& wav, int volume = 100) {
    sounds.write(name, wav);
    project.slot(n).fileName = sounds.file(name);
    project.slot(n).volume = static_cast<int16_t>(volume);
  }
  void check() { ASSERT_TRUE(check_sound_files(project, s.session)); }
  std::string tone16(size_t frames, int channels, int value = 1000) const {
    return samples16(std::vector<int>(frames * static_cast<size_t>(channels), value));
  }

  TestSession s;
  TempFolder sounds;
  TempFolder card;
  Project project;
};

}  // namespace sonarik::testing
