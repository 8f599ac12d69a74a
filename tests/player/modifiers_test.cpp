// Slow zones, the sleep marker and the stand-up hand-over.
#include "player/BodyRig.h"
#include "player/SlowZoneRows.h"

namespace dh::test {
namespace {

// Two overlapping slow zones along x: A covers -3..1, B covers -1..3.
template <class Zone>
struct ZoneRig {
  TestGame t;
  // Starts outside both zones, so the first entry is one the test makes.
  engine::Object& player = t.player({-10, 0, 0});
  engine::Object& a = t.object("ZoneA", nullptr, {-1, 0, 0});
  engine::Object& b = t.object("ZoneB", nullptr, {1, 0, 0});
  Zone& zoneA = t.script<Zone>(a, "Zone");
  Zone& zoneB = t.script<Zone>(b, "Zone");

  ZoneRig() {
    t.trigger(a, {4, 4, 4});
    t.trigger(b, {4, 4, 4});
  }
  // The frame after the teleport lets the zones notice the entry or exit before the caller checks
  // the flag.
  void walkTo(float x) {
    t.teleport(player, {x, 0, 0});
    t.frame();
  }
};

struct ZoneCase {
  const char* name;
  bool (*slow)(Flags&);
  bool (*otherBody)(Flags&);
  // A plain function pointer lets one table hold instantiations for different zone classes.
  void (*run)(ZoneCase const&);
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

template <class Zone>
void leavingEitherZoneClears(const ZoneCase& c) {
  ZoneRig<Zone> r;
  Flags& f = r.t.flags();
  r.t.frame();
  EXPECT_FALSE(c.slow(f));
  r.walkTo(0);  // in both
  EXPECT_TRUE(c.slow(f));
  // Each zone keeps its own spanS while the player is inside, but both write the same SlowD flag.
  EXPECT_TRUE(r.zoneA.spanS && r.zoneB.spanS);
  // A's exit clears the shared flag. B has already set it for this stay and does not do so again,
  // so the player walks at full speed inside B.
  r.walkTo(2);  // left A, still in B: B does not set it again
  EXPECT_FALSE(c.slow(f));
  r.walkTo(2.5f);
  EXPECT_FALSE(c.slow(f));
  r.walkTo(10);  // left B too
  EXPECT_FALSE(c.slow(f));
  // Leaving B ended its stay, so a new entry sets the flag again.
  r.walkTo(2);  // back into B
  EXPECT_TRUE(c.slow(f));
  EXPECT_FALSE(c.otherBody(f));
}

class SlowZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(SlowZones, share_one_flag_per_body) { GetParam().run(GetParam()); }

bool ccSlow(Flags& f) { return f.CharacterControler.SlowD; }
bool midSlow(Flags& f) { return f.CharacterControlerMID.SlowD; }

INSTANTIATE_TEST_SUITE_P(Zones, SlowZones,
                         ::testing::Values(ZoneCase{"SlowDown_leaving_either_zone_clears", ccSlow,
                                                    midSlow, &leavingEitherZoneClears<SlowDown>},
                                           ZoneCase{"SlowDownMIDnight3_leaving_either_zone_clears",
                                                    midSlow, ccSlow,
                                                    &leavingEitherZoneClears<SlowDownMIDnight3>}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlowDown, sets_the_flag_once_per_stay) {
  ZoneRig<SlowDown> r;
  Flags& f = r.t.flags();
  r.walkTo(-2.5f);  // in A only
  ASSERT_TRUE(f.CharacterControler.SlowD);
  // Stands in for another zone's exit. If the zone set the flag on every frame of contact, the
  // five frames below would bring it back.
  f.CharacterControler.SlowD = false;  // cleared elsewhere while the player stays
  r.t.frames(5);
  EXPECT_FALSE(f.CharacterControler.SlowD);
}

TEST(SlowDown, ignores_colliders_that_are_not_the_player) {
  ZoneRig<SlowDown> r;
  // The zones go by the tag, so the same collider without it must pass unnoticed.
  r.player.setTag("Untagged");
  r.walkTo(0);
  EXPECT_FALSE(r.t.flags().CharacterControler.SlowD);
}

TEST(Sleep, marks_asleep_and_restores_normal_time) {
  TestGame t;
  engine::Object& o = t.object("SleepMarker");
  Sleep& s = t.script<Sleep>(o, "Sleep");
  // Set before the first frame, because start-up is what clears it.
  t.flags().Sleep.SLP = true;  // left from an earlier night
  t.frame();
  EXPECT_FALSE(t.flags().Sleep.SLP);

  // Time is stopped first so that the restored scale of 1 is visible. The second call to sleep()
  // must change nothing more.
  t.game().setTimeScale(0);
  s.sleep();
  s.sleep();
  EXPECT_TRUE(t.flags().Sleep.SLP);
  EXPECT_FLOAT_EQ(t.game().clock().timeScale, 1.0f);
  // The scale changes at once, but deltaTime shows it only when the next frame is run.
  t.frame();
  EXPECT_GT(t.game().clock().deltaTime, 0.0f);
}

TEST(StandUpAnimation, hands_over_to_the_body_and_removes_itself) {
  TestGame t;
  engine::Object& body = t.object("Body");
  body.setActive(false);
  engine::Object& standUp = t.object("StandUp");
  engine::Object& part = t.object("Arm", &standUp);
  auto& s = t.script<StandUpAnimation>(standUp, "StandUpAnimation");
  s.Player = wire(body);
  // Handles taken while the objects exist; they turn false on removal, whereas the plain
  // references must not be used after that.
  Ref<SceneObject> self = wire(standUp), child = wire(part);
  t.frame();
  // The body is switched on within the call, but the removal waits for the end of the frame and
  // takes the child objects along.
  s.FinishStandUp();
  EXPECT_TRUE(body.activeSelf());
  EXPECT_TRUE(self);  // gone only at the end of the frame
  t.frame();
  EXPECT_FALSE(self);
  EXPECT_FALSE(child);
}

}  // namespace
}  // namespace dh::test
