// What sets the four bodies apart: which flags their start-up writes, the entrance sound, the
// jump-scare mirror, and how freely and how fast they sprint. Each writes only its own flags.
#include <optional>

#include "player/Bodies.h"
#include "player/BodyRig.h"

namespace dh::test {
namespace {

struct Observed {
  bool doorSoundPlayed;
  std::optional<bool> resetPlayerPos;  // absent where the body has no such flag
  bool stopWAfterStart;                // it was true before the scene started
  bool canSAfterStart;                 // it was false before the scene started
  bool camJumpScare, lightF;           // with the body's JumpScare flag set
  float sprintSpeedAllowed;            // speedM with Left Shift held and CanS true
  float sprintSpeedForbidden;          // ... and with CanS false
  bool bedSayOffClears;
  bool othersUntouched;
};

template <class Body, auto Group>
Observed observe() {
  BodyRig<Body> r;
  r.body.Gravity = 0;
  auto& f = r.t.flags().*Group;
  f.StopW = true;
  f.CanS = false;
  f.JumpScare = true;
  if constexpr (requires { f.ResetPlayerPos; }) f.ResetPlayerPos = false;
  Flags untouched = r.t.flags();
  r.t.frame();

  Observed o{};
  o.doorSoundPlayed = r.door.playSerial > 0;
  if constexpr (requires { f.ResetPlayerPos; }) o.resetPlayerPos = f.ResetPlayerPos;
  o.stopWAfterStart = f.StopW;
  o.canSAfterStart = f.CanS;
  o.camJumpScare = r.cam.getBool("JumpScare");
  o.lightF = r.light.getBool("LightF");

  f.StopW = false;
  r.t.hold(Key::LeftShift);
  f.CanS = true;
  r.t.frame();
  o.sprintSpeedAllowed = f.speedM;
  f.CanS = false;
  r.t.frame();
  o.sprintSpeedForbidden = f.speedM;

  r.t.flags().Level2.PlayerIsInLevel2 = true;
  r.t.flags().SceanManeger.BedSays = true;
  r.body.BedSayOff();
  o.bedSayOffClears = !r.t.flags().Level2.PlayerIsInLevel2 && !r.t.flags().SceanManeger.BedSays;

  // Every other body's group is as it was before the scene started.
  auto same = [](const auto& a, const auto& b) {
    return a.StopW == b.StopW && a.CanS == b.CanS && a.speedM == b.speedM && a.CamM == b.CamM &&
           a.Sprinting == b.Sprinting && a.NormalWalking == b.NormalWalking;
  };
  const Flags& now = r.t.flags();
  auto check = [&](const auto& group, const auto& before) {
    if (static_cast<const void*>(&group) != static_cast<const void*>(&f))
      o.othersUntouched = o.othersUntouched && same(group, before);
  };
  o.othersUntouched = true;
  check(now.CharacterControler, untouched.CharacterControler);
  check(now.CharacterControlerB, untouched.CharacterControlerB);
  check(now.CharacterControlerMID, untouched.CharacterControlerMID);
  check(now.CharacterControler2, untouched.CharacterControler2);
  return o;
}

struct MemberCase {
  const char* name;
  Observed (*run)();
  Observed expected;
};
void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.name; }

class Members : public ::testing::TestWithParam<MemberCase> {};

TEST_P(Members, differ_only_where_the_story_says) {
  const MemberCase& c = GetParam();
  Observed got = c.run();
  const Observed& want = c.expected;
  EXPECT_EQ(got.doorSoundPlayed, want.doorSoundPlayed);
  EXPECT_EQ(got.resetPlayerPos, want.resetPlayerPos);
  EXPECT_EQ(got.stopWAfterStart, want.stopWAfterStart);
  EXPECT_EQ(got.canSAfterStart, want.canSAfterStart);
  EXPECT_EQ(got.camJumpScare, want.camJumpScare);
  EXPECT_EQ(got.lightF, want.lightF);
  EXPECT_FLOAT_EQ(got.sprintSpeedAllowed, want.sprintSpeedAllowed);
  EXPECT_FLOAT_EQ(got.sprintSpeedForbidden, want.sprintSpeedForbidden);
  EXPECT_TRUE(got.bedSayOffClears);
  EXPECT_TRUE(got.othersUntouched);
}

INSTANTIATE_TEST_SUITE_P(
    PlayerBodies, Members,
    ::testing::Values(
        MemberCase{"CharacterControler",
                   &observe<CharacterControler, &Flags::CharacterControler>,
                   {true, true, false, true, true, true, 1.4f, 1.0f, true, true}},
        MemberCase{"CharacterControlerB",
                   &observe<CharacterControlerB, &Flags::CharacterControlerB>,
                   {false, true, false, true, true, true, 1.4f, 1.0f, true, true}},
        // Midnight keeps a hold left by its scripts and has no jump-scare mirror at all.
        MemberCase{"CharacterControlerMID",
                   &observe<CharacterControlerMID, &Flags::CharacterControlerMID>,
                   {false, std::nullopt, true, true, false, false, 1.4f, 1.0f, true, true}},
        // The chased body touches neither StopW nor CanS and sprints anywhere, faster.
        MemberCase{"CharacterControler2",
                   &observe<CharacterControler2, &Flags::CharacterControler2>,
                   {false, std::nullopt, true, false, true, false, 2.0f, 2.0f, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerBodies, start_up_resets_the_walking_flags_of_a_previous_scene) {
  BodyRig<CharacterControler> r;
  auto& f = r.t.flags().CharacterControler;
  f.speedM = 0.0f;
  f.CamM = 0.0f;
  f.NormalWalking = false;
  f.SpawnSpamStoper = true;
  f.SlowD = true;  // a slow zone left in the last scene keeps slowing
  r.body.start();
  EXPECT_FLOAT_EQ(f.speedM, 1.0f);
  EXPECT_FLOAT_EQ(f.CamM, 1.0f);
  EXPECT_TRUE(f.NormalWalking);
  EXPECT_FALSE(f.SpawnSpamStoper);
  EXPECT_TRUE(f.SlowD);
  EXPECT_TRUE(r.steps.muted());
}

TEST(PlayerBodies, jump_scare_mirror_follows_the_flag_both_ways) {
  BodyRig<CharacterControler> r;
  r.body.Gravity = 0;
  r.t.frame();
  r.t.flags().CharacterControler.JumpScare = true;
  r.t.frame();
  EXPECT_TRUE(r.cam.getBool("JumpScare"));
  EXPECT_TRUE(r.light.getBool("LightF"));
  r.t.flags().CharacterControler.JumpScare = false;
  r.t.frame();
  EXPECT_FALSE(r.cam.getBool("JumpScare"));
  EXPECT_FALSE(r.light.getBool("LightF"));
}

}  // namespace
}  // namespace dh::test
