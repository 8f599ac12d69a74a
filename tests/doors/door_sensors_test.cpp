// The volumes around the doors: which flag each one writes, that only the player counts, that a
// near flag follows him in and out and that a side flag stays latched after he leaves.
#include "doors/DoorTestRig.h"

namespace {

using namespace dh;
using dh::doortest::DoorRig;

// One row per sensor class. The flag is reached through a function returning a reference, so the
// test can both seed it and watch it change.
struct SensorCase {
  const char* className;
  bool& (*flag)(Flags&);
  bool onEnter;        // what stepping in writes
  bool followsOnExit;  // near volumes clear on exit; side volumes keep the side
};
// GoogleTest finds this by argument-dependent lookup and prints the class name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SensorCase& c, std::ostream* os) { *os << c.className; }

class DoorSensor : public ::testing::TestWithParam<SensorCase> {};

TEST_P(DoorSensor, writes_its_flag_for_the_player_only) {
  const SensorCase& c = GetParam();
  DoorRig r;
  // Parked at x = -30, well outside the volume, which reaches only 2 to either side of x = 0.
  auto& pursuer = r.t.object("Pursuer", nullptr, {-30, 1, 0});
  pursuer.setTag("Enemy");
  r.t.solid(pursuer, {0.6f, 1.8f, 0.6f});
  ASSERT_TRUE(r.volume(c.className, doortest::kAtDoor)) << c.className << " is not registered";
  r.t.frame();
  bool& flag = c.flag(r.t.flags());
  // Seeded with the opposite of what entering writes, so that a write shows. An exit volume writes
  // false and could otherwise pass on a flag that was false already.
  flag = !c.onEnter;

  r.t.teleport(pursuer, doortest::kAtDoor);
  r.t.frame();
  r.t.teleport(pursuer, {-30, 1, 0});
  r.t.frame();
  EXPECT_EQ(flag, !c.onEnter) << "another figure walking through changes nothing";

  r.t.teleport(r.player, doortest::kAtDoor);
  r.t.frame();
  EXPECT_EQ(flag, c.onEnter);
  r.t.frames(5);
  EXPECT_EQ(flag, c.onEnter) << "standing inside";

  r.walkAway();
  // A near flag goes back to false here. A side flag keeps what entry wrote: true for an enter
  // volume, false for an exit volume.
  EXPECT_EQ(flag, c.followsOnExit ? !c.onEnter : c.onEnter);
}

// N is both the registered class name, through stringizing, and the member of Flags, so the two
// must be spelled alike.
#define NEAR(N)                                                          \
  SensorCase {                                                           \
#N, [](Flags & f) -> bool& { return f.N.IsCloseToDoor; }, true, true \
  }
// S is the sensor and D the door whose flag it writes. An enter and an exit sensor share one flag
// and differ only in V.
#define SIDE(S, D, V)                                                         \
  SensorCase {                                                                \
#S, [](Flags & f) -> bool& { return f.D.IsItEntringOrExiting; }, V, false \
  }

// Doors 1 and 3 have a second pair of side volumes, which write the flags of Door1Manager2 and
// Door3Manager2. Class names serve as test names, so each may appear only once.
INSTANTIATE_TEST_SUITE_P(
    AllDoors, DoorSensor,
    ::testing::Values(
        NEAR(CheckIfCloseDoorCollider1), NEAR(CheckIfCloseDoorCollider2),
        NEAR(CheckIfCloseDoorCollider3), NEAR(CheckIfCloseDoorCollider4),
        NEAR(CheckIfCloseDoorCollider5), NEAR(CheckIfCloseDoorCollider6),
        NEAR(CheckIfCloseDoorCollider7), NEAR(CheckIfCloseDoorColliderWC),
        SIDE(EnterCollider1, Door1Manager, true), SIDE(ExitCollider1, Door1Manager, false),
        SIDE(Enter2Collider1, Door1Manager2, true), SIDE(Exit2Collider1, Door1Manager2, false),
        SIDE(EnterCollider2, Door2Manager, true), SIDE(ExitCollider2, Door2Manager, false),
        SIDE(EnterCollider3, Door3Manager, true), SIDE(ExitCollider3, Door3Manager, false),
        SIDE(Enter2Collider3, Door3Manager2, true), SIDE(Exit2Collider3, Door3Manager2, false),
        SIDE(EnterCollider4, Door4Manager, true), SIDE(ExitCollider4, Door4Manager, false),
        SIDE(EnterCollider5, Door5Manager, true), SIDE(ExitCollider5, Door5Manager, false),
        SIDE(EnterCollider6, Door6Manager, true), SIDE(ExitCollider6, Door6Manager, false),
        SIDE(EnterCollider7, Door7Manager, true), SIDE(ExitCollider7, Door7Manager, false),
        SIDE(EnterColliderWC, DoorWCManager, true), SIDE(ExitColliderWC, DoorWCManager, false)),
    [](const auto& info) { return std::string(info.param.className); });

#undef NEAR
#undef SIDE

TEST(DoorSensors, side_flag_holds_the_last_side_volume_entered_where_both_overlap) {
  DoorRig r;
  // With the default depth of 2 this volume spans z from -1 to 1 and the next one 0 to 2, so they
  // overlap between 0 and 1.
  ASSERT_TRUE(r.volume("EnterCollider4", {0, 1, 0}));
  ASSERT_TRUE(r.volume("ExitCollider4", {0, 1, 1}));
  bool& side = r.t.flags().Door4Manager.IsItEntringOrExiting;

  r.t.teleport(r.player, {0, 1, -0.8f});  // the entering volume only
  r.t.frame();
  r.t.teleport(r.player, {0, 1, 0.5f});  // both
  r.t.frame();
  EXPECT_FALSE(side) << "the exiting volume was entered last";

  // Leaving the entering volume writes nothing. The step back then counts as a new entry and
  // writes true, while the exiting volume, never left, does not write again.
  r.t.teleport(r.player, {0, 1, 1.7f});  // the exiting volume only: the entering one is left
  r.t.frame();
  r.t.teleport(r.player, {0, 1, 0.5f});  // back into both: the entering one anew
  r.t.frame();
  EXPECT_TRUE(side);
}

}  // namespace
