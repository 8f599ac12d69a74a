// `expect load`: a scenario may follow the story up to a scene that has no file yet, and only
// that scene, and only where it says so.
#include <gtest/gtest.h>

#include <string>

#include "app/Scenario.h"
#include "flow/Endings.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

struct LoadCase {
  const char* name;
  const char* afterTheRequest;
  bool passes;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ScenarioLoads : public ::testing::TestWithParam<LoadCase> {};

// The nightmare's end asks for the third night, which the test data does not have.
TEST_P(ScenarioLoads, accept_a_missing_scene_only_where_expected) {
  const LoadCase& c = GetParam();
  TestGame t;
  t.useData(DH_TEST_DATA);
  t.script<FinishNightmare1>(t.object("End"), "FinishNightmare1");
  app::ScenarioRunner runner(t.game());
  const std::string text =
      std::string("frames 1\ncall End FinishNightmare1.FinishNightMare1\n") + c.afterTheRequest;
  app::ScenarioResult r = runner.runText(text);
  EXPECT_EQ(r.ok, c.passes) << r.message;
}

INSTANTIATE_TEST_SUITE_P(
    Scenario, ScenarioLoads,
    ::testing::Values(
        LoadCase{"until_the_request", "until load ThirdNight within 1\nframes 2\n", true},
        LoadCase{"counted_afterwards", "frames 2\nexpect load ThirdNight 1\n", true},
        LoadCase{"not_expected", "frames 2\n", false},
        LoadCase{"another_scene_expected", "frames 2\nexpect load FifthNight 0\n", false},
        LoadCase{"wrong_count", "frames 2\nexpect load ThirdNight 2\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
