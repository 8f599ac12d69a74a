// The door frame every openable door runs: locked doors rattle, an open door swings to the side
// the player came from, one opening per approach, and the door closes when he walks away.
#include "doors/DoorTestRig.h"
#include "support/CaseName.h"

namespace {

using namespace dh;
using dh::doortest::DoorRig;

struct DoorCase {
  const char* className;
  const char* nearSensor;
  const char* enterSensor;
  const char* exitSensor;
  bool& (*lock)(Flags&);
  bool lockedOnStart;
  bool sideSensed;  // whether the side volumes write this class's side flag
};
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.className; }

#define LOCK(D) [](Flags& f) -> bool& { return f.D.DoorIsLocked; }

// clang-format off
const DoorCase kDoors[] = {
    {"Door1Manager",  "CheckIfCloseDoorCollider1",  "EnterCollider1",  "ExitCollider1",  LOCK(Door1Manager),  true,  true},
    {"Door1Manager2", "CheckIfCloseDoorCollider1",  "Enter2Collider1", "Exit2Collider1", LOCK(Door1Manager2), true,  true},
    // Nothing writes this class's side flag, door 1's volumes included.
    {"Door1Manager3", "CheckIfCloseDoorCollider1",  "EnterCollider1",  "ExitCollider1",  LOCK(Door1Manager3), true,  false},
    {"Door2Manager",  "CheckIfCloseDoorCollider2",  "EnterCollider2",  "ExitCollider2",  LOCK(Door2Manager),  true,  true},
    {"Door3Manager",  "CheckIfCloseDoorCollider3",  "EnterCollider3",  "ExitCollider3",  LOCK(Door3Manager),  false, true},
    {"Door3Manager2", "CheckIfCloseDoorCollider3",  "Enter2Collider3", "Exit2Collider3", LOCK(Door3Manager2), false, true},
    {"Door4Manager",  "CheckIfCloseDoorCollider4",  "EnterCollider4",  "ExitCollider4",  LOCK(Door4Manager),  true,  true},
    {"Door5Manager",  "CheckIfCloseDoorCollider5",  "EnterCollider5",  "ExitCollider5",  LOCK(Door5Manager),  true,  true},
    {"Door6Manager",  "CheckIfCloseDoorCollider6",  "EnterCollider6",  "ExitCollider6",  LOCK(Door6Manager),  true,  true},
    {"Door7Manager",  "CheckIfCloseDoorCollider7",  "EnterCollider7",  "ExitCollider7",  LOCK(Door7Manager),  true,  true},
    {"DoorWCManager", "CheckIfCloseDoorColliderWC", "EnterColliderWC", "ExitColliderWC", LOCK(DoorWCManager), true,  true},
};
// clang-format on

#undef LOCK

// A door of the case on the rig with its three volumes; the scene has started.
struct FramedDoor {
  explicit FramedDoor(const DoorCase& c) : c(c) {
    door = r.door(c.className);
    built = door && r.sensors(c.nearSensor, c.enterSensor, c.exitSensor);
    r.t.frame();
  }
  bool& lock() { return c.lock(r.t.flags()); }

  const DoorCase& c;
  DoorRig r;
  doors::DoorFrame* door = nullptr;
  bool built = false;
};

class EveryDoor : public ::testing::TestWithParam<DoorCase> {};

TEST_P(EveryDoor, scene_start_sets_the_lock_and_a_locked_door_rattles_on_every_press) {
  const DoorCase& c = GetParam();
  DoorRig r;
  ASSERT_NE(r.door(c.className), nullptr);
  ASSERT_TRUE(r.sensors(c.nearSensor, c.enterSensor, c.exitSensor));
  c.lock(r.t.flags()) = !c.lockedOnStart;  // as an earlier scene may have left it
  r.t.frame();
  EXPECT_EQ(c.lock(r.t.flags()), c.lockedOnStart);

  c.lock(r.t.flags()) = true;
  r.approach(true);
  for (int i = 0; i < 3; ++i) {
    r.press(Key::E);
    r.t.frames(2);
  }

  EXPECT_EQ(r.rattles(), 3u);
  EXPECT_EQ(r.openings(), 0u);
  EXPECT_TRUE(r.shut());
  EXPECT_TRUE(r.promptShown()) << "the prompt stays while the door refuses";
}

TEST_P(EveryDoor, one_opening_per_approach_and_the_door_closes_when_the_player_walks_away) {
  FramedDoor d(GetParam());
  ASSERT_TRUE(d.built);
  d.lock() = false;
  d.r.approach(true);
  d.r.press(Key::E);
  d.r.t.frames(3);
  EXPECT_FALSE(d.r.shut());
  EXPECT_FALSE(d.r.promptShown()) << "an open door hides its prompt";

  d.r.press(Key::E);
  d.r.t.frames(3);
  EXPECT_EQ(d.r.openings(), 1u) << "E at an open door does nothing";
  EXPECT_EQ(d.r.rattles(), 0u);
  EXPECT_FALSE(d.r.shut()) << "open while the player stays near it";

  d.r.walkAway();
  EXPECT_TRUE(d.r.shut());
  EXPECT_FALSE(d.r.promptShown());

  d.r.approach(true);
  EXPECT_TRUE(d.r.promptShown());
  d.r.press(Key::E);
  EXPECT_EQ(d.r.openings(), 2u) << "a new approach opens again";
}

INSTANTIATE_TEST_SUITE_P(AllControllers, EveryDoor, ::testing::ValuesIn(kDoors),
                         [](const auto& info) { return std::string(info.param.className); });

class DoorSide : public ::testing::TestWithParam<std::tuple<DoorCase, bool>> {};

TEST_P(DoorSide, opens_to_the_side_latched_before_the_press) {
  const auto& [c, entering] = GetParam();
  FramedDoor d(c);
  ASSERT_TRUE(d.built);
  d.lock() = false;
  // Through the side volume and out of it again: the side stays latched.
  d.r.approach(entering);
  d.r.t.frames(2);

  d.r.press(Key::E);

  const bool in = entering && c.sideSensed;
  EXPECT_EQ(d.r.openedIn(), in);
  EXPECT_EQ(d.r.openedOut(), !in);
  EXPECT_EQ(d.r.openings(), 1u);
  EXPECT_EQ(d.r.t.count("log", "text", "Entring"), in ? 1 : 0);
  EXPECT_EQ(d.r.t.count("log", "text", "Exiting"), in ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(AllControllers, DoorSide,
                         ::testing::Combine(::testing::ValuesIn(kDoors), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).className) +
                                  (std::get<1>(info.param) ? "_entering" : "_exiting");
                         });

// ---- locks written by others ----

TEST(DoorFrame, lock_changes_by_other_scripts_take_effect_at_the_next_press) {
  FramedDoor d(kDoors[6]);  // door 4, unlocked by the second night's desk
  ASSERT_TRUE(d.built);
  d.r.approach(true);
  d.r.press(Key::E);
  EXPECT_EQ(d.r.rattles(), 1u);

  d.lock() = false;  // the desk hands out the boxes while the player stands at the door
  d.r.press(Key::E);
  EXPECT_TRUE(d.r.openedIn()) << "no need to walk away first";

  d.lock() = true;  // locked again while it stands open
  d.r.t.frames(10);
  EXPECT_TRUE(d.r.openedIn()) << "an open door stays open until the player leaves";
  d.r.walkAway();
  d.r.approach(true);
  d.r.press(Key::E);
  EXPECT_EQ(d.r.rattles(), 2u);
  EXPECT_TRUE(d.r.shut());
}

TEST(DoorFrame, always_open_undoes_any_lock_by_the_next_frame) {
  DoorRig r;
  auto* door = r.door("Door2Manager");
  ASSERT_NE(door, nullptr);
  door->IsAlwaysOpen = true;
  r.t.frame();
  EXPECT_FALSE(r.t.flags().Door2Manager.DoorIsLocked);

  r.t.flags().Door2Manager.DoorIsLocked = true;
  r.t.frame();
  EXPECT_FALSE(r.t.flags().Door2Manager.DoorIsLocked);
}

// ---- doors opened by keys ----

struct KeyCase {
  const char* door;
  bool& (*lock)(Flags&);
  bool& (*key)(Flags&);
  bool opens;  // this key belongs to this door
};
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.door << (c.opens ? " with its key" : " with the other key");
}

class KeyDoor : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDoor, only_a_key_taken_in_this_scene_opens_its_own_door) {
  const KeyCase& c = GetParam();
  DoorRig r;
  ASSERT_NE(r.door(c.door), nullptr);
  c.key(r.t.flags()) = true;  // taken in an earlier scene
  r.t.frame();
  EXPECT_TRUE(c.lock(r.t.flags()));
  EXPECT_EQ(c.key(r.t.flags()), !c.opens) << "a door clears its own key on scene start";

  c.key(r.t.flags()) = true;  // taken now, far from the door
  r.t.frame();
  EXPECT_EQ(c.lock(r.t.flags()), !c.opens);
}

bool& pictureFrameKey(Flags& f) { return f.pictureFraim.HasKey; }
bool& secondKey(Flags& f) { return f.PickUpKEy2.hasKey2; }
bool& door6Lock(Flags& f) { return f.Door6Manager.DoorIsLocked; }
bool& door7Lock(Flags& f) { return f.Door7Manager.DoorIsLocked; }

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDoor,
    ::testing::Values(KeyCase{"Door6Manager", door6Lock, pictureFrameKey, true},
                      KeyCase{"Door6Manager", door6Lock, secondKey, false},
                      KeyCase{"Door7Manager", door7Lock, secondKey, true},
                      KeyCase{"Door7Manager", door7Lock, pictureFrameKey, false}),
    [](const auto& i) {
      return dh::test::caseNameOf(i.param.door, i.param.opens ? "its_own_key" : "the_other_key");
    });

}  // namespace
