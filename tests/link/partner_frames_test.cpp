#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/app_settings.h"
#include "link/remote_trigger.h"

namespace sonarik {
namespace {

TEST(PartnerFrames, ActionsWaitForTheNextTickAndTicksOtherwiseSendTheSpeed) {
  using Action = std::function<void(PartnerFrames&)>;
  struct Case {
    const char* what;
    std::vector<Action> actions;
    PartnerFrame frame;
  };
  const std::vector<Case> cases = {
      {"nothing pending", {}, {0x01, 0x02, 0}},
      {"speed", {[](auto& f) { f.set_speed(77); }}, {0x01, 0x02, 77}},
      {"volume slider at 20", {[](auto& f) { f.set_volume(20); }}, {0x01, 0x03, 0x44}},
      {"on", {[](auto& f) { f.switch_function(true); }}, {0x01, 0x01, 66 + 128}},
      {"off", {[](auto& f) { f.switch_function(false); }}, {0x01, 0x01, 66}},
      {"chosen function on",
       {[](auto& f) { f.choose_function(7); }, [](auto& f) { f.switch_function(true); }},
       {0x01, 0x01, 135}},
      {"second action replaces the first",
       {[](auto& f) { f.switch_function(true); }, [](auto& f) { f.set_volume(88); }},
       {0x01, 0x03, 0}},
      {"function the frame cannot name",
       {[](auto& f) { f.choose_function(130); }, [](auto& f) { f.switch_function(true); }},
       {0x01, 0x02, 0}},
  };
  for (const Case& c : cases) {
    PartnerFrames frames;
    for (const Action& a : c.actions) a(frames);
    EXPECT_EQ(frames.next_frame(), c.frame) << c.what;
    EXPECT_FALSE(frames.pending()) << c.what;
    EXPECT_EQ(frames.next_frame()[1], 0x02) << c.what;
  }
}

TEST(RemoteFunctions, RowsLeftAtZeroGetTheirDefaults) {
  AppSettings settings;
  EXPECT_EQ(remote_function(settings, 1), 66);
  EXPECT_EQ(remote_function(settings, 2), 1);
  EXPECT_EQ(remote_function(settings, 3), 31);
  settings.remoteFunctions[1] = 7;
  EXPECT_EQ(remote_function(settings, 2), 7);
}

}  // namespace
}  // namespace sonarik
