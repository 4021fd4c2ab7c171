#include "link/configuration_transfer.h"

#include <algorithm>

#include "image/module_images.h"
#include "tests/fixtures/fixtures.h"
#include "tests/link/cable_fixture.h"

namespace sonarik::testing {
namespace {

using ConfigurationTransferTest = CableTest;

TEST_F(ConfigurationTransferTest, SendsTheThreeBuiltFiles) {
  Project project = new_project();
  Project reference = project;
  TempFolder built;
  ASSERT_TRUE(write_module_images(reference, session, built.path()));
  start();
  ASSERT_TRUE(run_cable_command(link, [&] {
    host.set_status("<233>");
    rs232_send_configuration(link, project);
  }));
  EXPECT_FALSE(port.is_open());
  // The sending note joins what the status line said, such as the changed-project note.
  EXPECT_NE(std::find(host.statuses.begin(), host.statuses.end(), "<233><269>"),
            host.statuses.end());
  EXPECT_EQ(stop_emulator(), 0);
  for (const char* name : {"config.cfg", "a_seq.cfg", "f_seq.cfg"})
    EXPECT_EQ(card_file(name), built.read(name)) << name;
}

// A refused file shows its message and the others still go; the outcome remembers the failure.
TEST_F(ConfigurationTransferTest, RefusedFileDoesNotStopTheOthers) {
  Project project = new_project();
  start({"--fault", "refuse-header:once"});
  EXPECT_FALSE(run_cable_command(link, [&] { rs232_send_configuration(link, project); }));
  // The image build may have its own notes; the transfer shows one failure, for config.cfg.
  std::vector<std::string> failures;
  for (const RecordedMessage& m : host.messages)
    if (m.text.rfind("<574>", 0) == 0) failures.push_back(m.text);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("<0>: config.cfg\n\nState: 407\n"), std::string::npos);
  EXPECT_EQ(stop_emulator(), 0);
  EXPECT_EQ(card_file("config.cfg"), "");
  EXPECT_NE(card_file("a_seq.cfg"), "");
  EXPECT_NE(card_file("f_seq.cfg"), "");
}

TEST_F(ConfigurationTransferTest, ChangedSoundsRefuseWithoutTraffic) {
  Project project = new_project();
  project.soundsChanged = true;
  start();
  open_port();
  port.forget();
  rs232_send_configuration(link, project);
  EXPECT_TRUE(session.ops.transferFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "<243>\n\n<245>");
  EXPECT_TRUE(port.writes.empty());
}

}  // namespace
}  // namespace sonarik::testing
