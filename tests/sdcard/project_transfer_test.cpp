/*
 * Tests that send a project to the emulated module over the cable fixture and then read the
 * module's card files and the emulator's log. edited_project builds three sounds of different
 * formats and marks the sounds as changed. send runs the transfer as a cable command, and received
 * counts the files the log says arrived. The tests compare the card with a drive export, expect
 * sounds to be sent only while changed, and expect the configuration to follow the sounds and to
 * be skipped once they fail.
 */
#include "sdcard/project_transfer.h"

#include <algorithm>

#include "core/project_io.h"
#include "image/module_images.h"
#include "link/configuration_transfer.h"
#include "sdcard/sound_export.h"
#include "sdcard/sound_list.h"
#include "tests/fixtures/fixtures.h"
#include "tests/link/cable_fixture.h"

namespace sonarik::testing {
namespace {

class ProjectTransferTest : public CableTest {
 protected:
  // A project with three sounds of different formats, as after the user changed them.
  Project edited_project() {
    Project project = new_project();
    const struct {
      // Slot, channel count, sample rate, bits per sample and number of data bytes of each WAV.
      int slot, channels, rate, bits, bytes;
    } sounds[] = {{1, 1, 44100, 16, 4000}, {2, 2, 22050, 8, 3000}, {163, 2, 44100, 16, 8000}};
    for (const auto& w : sounds) {
      const std::string name = "s" + std::to_string(w.slot) + ".wav";
      work.write(name, make_wav(w.channels, w.rate, w.bits, w.bytes));
      project.slot(w.slot).fileName = work.file(name);
      project.slot(w.slot).volume = 100;
    }
    // Reads the WAV files into the slots, so the transfer knows their format and length.
    EXPECT_TRUE(check_sound_files(project, session));
    // Marks the sounds as changed, so that the first send must include them.
    project.soundsChanged = true;
    return project;
  }

  bool send(Project& project) {
    return run_cable_command(link, [&] { rs232_send_project(link, project, std::nullopt); });
  }

  size_t received(const std::string& part) const {
    const auto lines = log_lines();
    // Counts log lines that start with "file-received " and mention the given part of a name.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
      return l.rfind("file-received ", 0) == 0 && l.find(part) != std::string::npos;
    }));
  }
};

// The module ends up with what a card written in the drive holds.
TEST_F(ProjectTransferTest, LeavesTheCardFilesOfTheDriveExport) {
  Project project = edited_project();
  // The drive export works on a copy, so the sent project still has its sounds marked as changed.
  Project reference = project;
  TempFolder drive;
  ASSERT_TRUE(export_sounds(reference, session, drive.path()).completed);
  ASSERT_TRUE(write_module_images(reference, session, drive.path()));
  start();
  ASSERT_TRUE(send(project));
  // A successful send clears the mark, so the next send can skip the sounds.
  EXPECT_FALSE(project.soundsChanged);
  EXPECT_EQ(stop_emulator(), 0);
  for (const std::string name :
       {"config.cfg", "a_seq.cfg", "f_seq.cfg", "sounds.cfg", "001.raw", "002.raw", "163.raw"}) {
    EXPECT_NE(card_file(name), "") << name;
    EXPECT_EQ(card_file(name), drive.read(name)) << name;
  }
}

TEST_F(ProjectTransferTest, SecondSendOfTheUnchangedProjectSendsNoSound) {
  Project project = edited_project();
  start();
  ASSERT_TRUE(send(project));
  // One line for each of the three raw files.
  EXPECT_EQ(received(".raw"), 3u);
  ASSERT_TRUE(send(project));
  // The second send adds no raw file, while the configuration goes again (two receipts).
  EXPECT_EQ(received(".raw"), 3u);
  EXPECT_EQ(received("config.cfg"), 2u);
  EXPECT_EQ(stop_emulator(), 0);
}

// The configuration only goes once the sounds it refers to are on the module.
TEST_F(ProjectTransferTest, FailedSoundSetStopsTheLaterSteps) {
  Project project = edited_project();
  // The emulator refuses one header, so the sound set fails on its first try.
  start({"--fault", "refuse-header:once"});
  EXPECT_FALSE(send(project));
  // After the failure the sounds stay marked as changed, so a later send sends them again.
  EXPECT_TRUE(project.soundsChanged);
  EXPECT_EQ(received("config.cfg"), 0u);
  EXPECT_EQ(received("sounds.cfg"), 0u);
  EXPECT_EQ(stop_emulator(), 0);
}

TEST_F(ProjectTransferTest, SoundsGoBeforeTheConfiguration) {
  Project project = edited_project();
  start();
  ASSERT_TRUE(send(project));
  const auto lines = log_lines();
  const auto at = [&](const std::string& name) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const auto& l) { return l.rfind("file-received " + name, 0) == 0; });
  };
  // Positions in the log give the order of arrival; f_seq.cfg must only have arrived.
  EXPECT_LT(at("sounds.cfg"), at("config.cfg"));
  EXPECT_LT(at("f_seq.cfg"), lines.end());
}

}  // namespace
}  // namespace sonarik::testing
