#include "link/test_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sonarik {
namespace {

TEST(TestStepper, StepsFollowThePhaseAndTheBoxClearsAfterFiveRunsInTestMode) {
  TestStepper stepper;
  stepper.set_checked(true);
  std::vector<int> steps;
  for (int i = 0; i < 61; ++i) {
    stepper.update(true);
    steps.push_back(stepper.step());
  }
  // 0.15 per request: step 1 from the 7th request, 8 at the 54th, held until the phase reaches 1.
  EXPECT_EQ(steps[5], 0);
  EXPECT_EQ(steps[6], 1);
  EXPECT_EQ(steps[13], 2);
  EXPECT_EQ(steps[52], 7);
  EXPECT_EQ(steps[53], 8);
  EXPECT_EQ(steps[59], 8);
  EXPECT_EQ(steps[60], 1);
  EXPECT_EQ(stepper.cycles(), 1);

  for (int i = 61; i < 5 * 54; ++i) stepper.update(true);
  EXPECT_FALSE(stepper.checked());
  stepper.update(true);
  EXPECT_EQ(stepper.step(), 0);
  EXPECT_EQ(stepper.cycles(), 0);
}

TEST(TestStepper, OutsideTestModeTheBoxStaysTicked) {
  TestStepper stepper;
  stepper.set_checked(true);
  for (int i = 0; i < 6 * 54; ++i) stepper.update(false);
  EXPECT_TRUE(stepper.checked());
  EXPECT_EQ(stepper.cycles(), 6);
}

// A display on which no check passes.
DiagnosisDisplay failing() {
  DiagnosisDisplay d;
  for (ChannelDisplay& c : d.channels) c.position = "50";
  d.motorTarget = d.motorActual = "500";
  d.battery = "5,0 V";
  d.temperature = "50\u00B0 C";
  d.current = "20,00 A";
  d.errorCode = "1";
  return d;
}

using Change = std::function<void(DiagnosisDisplay&)>;

Change position(int k, const char* text) {
  return [=](DiagnosisDisplay& d) { d.channels[k].position = text; };
}
Change motor(const char* target, const char* actual) {
  return [=](DiagnosisDisplay& d) {
    d.motorTarget = target;
    d.motorActual = actual;
  };
}
Change field(std::string DiagnosisDisplay::*member, const char* text) {
  return [=](DiagnosisDisplay& d) { d.*member = text; };
}
Change output(int n) {
  return [=](DiagnosisDisplay& d) { d.outputs[n] = true; };
}

TEST(TestProgram, ChecksLatchWhatTheyHaveSeen) {
  struct Case {
    const char* what;
    int check;
    std::vector<Change> frames;
    bool passed;
  };
  const std::vector<Case> cases = {
      {"channel 1 all three", 0, {position(0, "0"), position(0, "901"), position(0, "-901")}, true},
      {"channel 1 bounds exclusive",
       0,
       {position(0, "100"), position(0, "901"), position(0, "-901")},
       false},
      {"channel 2 all three", 1, {position(1, "-9"), position(1, "91"), position(1, "-91")}, true},
      {"channel 6 never far down",
       5,
       {position(5, "0"), position(5, "91"), position(5, "-90")},
       false},
      {"channel in multiswitch mode", 2, {position(2, "")}, true},
      {"motor all three", 6, {motor("901", "301"), motor("-901", "-301"), motor("0", "99")}, true},
      {"motor never at rest",
       6,
       {motor("901", "301"), motor("-901", "-301"), motor("0", "100")},
       false},
      {"battery in range", 7, {field(&DiagnosisDisplay::battery, "12,0 V")}, true},
      {"battery at the bound", 7, {field(&DiagnosisDisplay::battery, "11,8 V")}, false},
      {"temperature in range", 8, {field(&DiagnosisDisplay::temperature, "25\u00B0 C")}, true},
      {"temperature at the bound", 8, {field(&DiagnosisDisplay::temperature, "35\u00B0 C")}, false},
      {"output 1", 9, {output(0)}, true},
      {"output 7", 15, {output(6)}, true},
      {"output 8", 17, {output(7)}, true},
      {"output 16", 25, {output(15)}, true},
      {"output 2 never on", 10, {output(0)}, false},
      {"current below 10 A", 16, {field(&DiagnosisDisplay::current, "9,99 A")}, true},
      {"current at 10 A", 16, {field(&DiagnosisDisplay::current, "10,00 A")}, false},
      {"error code now 0", 26, {field(&DiagnosisDisplay::errorCode, "0")}, true},
      {"error code 0 earlier only",
       26,
       {field(&DiagnosisDisplay::errorCode, "0"), field(&DiagnosisDisplay::errorCode, "3")},
       false},
      {"set-up button", 27, {field(&DiagnosisDisplay::temperature, "401\u00B0 C")}, true},
      {"latched battery stays",
       7,
       {field(&DiagnosisDisplay::battery, "12,1 V"), field(&DiagnosisDisplay::battery, "9,0 V")},
       true},
  };
  for (const Case& c : cases) {
    TestProgram program;
    for (const Change& change : c.frames) {
      DiagnosisDisplay d = failing();
      change(d);
      program.update(d);
    }
    EXPECT_EQ(program.passed(c.check), c.passed) << c.what;
    EXPECT_FALSE(program.all_passed()) << c.what;
  }
}

TEST(TestProgram, AllChecksPassTogether) {
  TestProgram program;
  const std::vector<Change> frames = {
      [](DiagnosisDisplay& d) {
        for (ChannelDisplay& c : d.channels) c.position = "0";
        d.motorTarget = d.motorActual = "0";
        d.battery = "12,0 V";
        d.temperature = "25\u00B0 C";
        d.current = "1,00 A";
        d.outputs.fill(true);
      },
      [](DiagnosisDisplay& d) {
        for (ChannelDisplay& c : d.channels) c.position = "1000";
        d.motorTarget = "1000";
        d.motorActual = "400";
        d.temperature = "500\u00B0 C";
      },
  };
  for (const Change& change : frames) {
    DiagnosisDisplay d = failing();
    change(d);
    EXPECT_FALSE(program.update(d));
  }
  DiagnosisDisplay last = failing();
  for (ChannelDisplay& c : last.channels) c.position = "-1000";
  last.motorTarget = "-1000";
  last.motorActual = "-400";
  last.errorCode = "0";
  EXPECT_TRUE(program.update(last));
  EXPECT_EQ(TestProgram::label(program.passed(0)), "OK");
}

TEST(TestProgram, ShownNumbers) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  for (const Case& c :
       {Case{"12,1 V", 12.1}, Case{"16\u00B0 C", 16}, Case{"-2", -2}, Case{"", std::nullopt},
        Case{"N", std::nullopt}, Case{"-", std::nullopt}, Case{"0,00 A", 0}})
    EXPECT_EQ(shown_number(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace sonarik
