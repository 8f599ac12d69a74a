// The hotel as the first night builds it: where its trigger volumes lie against each other.
// Overlaps here are silent in play: one E press opens a door and starts the bed, or a door
// swings the wrong way, so the layout is checked against the player's capsule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/World.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh::test {
namespace {

using engine::ColliderComponent;
using engine::Object;

// The capsule of the player prefab.
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;

struct Box {
  Vec3 lo{1e9f};
  Vec3 hi{-1e9f};
};

Box triggerBox(const Object& o) {
  auto* c = o.component<ColliderComponent>();
  Box b;
  if (!c || !c->isTrigger) return b;
  const glm::mat4 m = o.worldMatrix();
  for (int i = 0; i < 8; ++i) {
    const Vec3 sign(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vec3 corner = Vec3(m * Vec4(c->center + c->size * 0.5f * sign, 1.0f));
    b.lo = glm::min(b.lo, corner);
    b.hi = glm::max(b.hi, corner);
  }
  return b;
}

// Somewhere the standing capsule touches both volumes at once.
bool touchableTogether(const Box& a, const Box& b) {
  auto gap = [&](int k) { return std::max({0.0f, a.lo[k] - b.hi[k], b.lo[k] - a.hi[k]}); };
  return std::hypot(gap(0), gap(2)) < 2 * kRadius && gap(1) < kHeight;
}

bool contains(const Box& b, Vec3 p) {
  return glm::all(glm::lessThanEqual(b.lo, p)) && glm::all(glm::lessThanEqual(p, b.hi));
}

// Scripts whose volume answers E (or shows the prompt) while the player stands in it.
bool answersE(const std::string& cls) {
  return cls.rfind("CheckIfCloseDoorCollider", 0) == 0 || cls == "ColliderTable" ||
         cls == "BedCollider" || cls == "Toilet" || cls == "JustLocked";
}

class FirstNightLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    g.useData(DH_TEST_DATA "/../../data");
    g.load("FirstNight");
  }
  Object& at(const std::string& path) {
    Object* o = g.world().find(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return o ? *o : *g.world().find("Hotel");
  }
  TestGame g;
};

TEST_F(FirstNightLayout, no_two_volumes_that_answer_e_can_be_touched_at_once) {
  std::vector<Object*> volumes;
  for (Object* o : g.world().allObjects())
    for (auto& slot : o->scripts())
      if (answersE(slot.className)) {
        volumes.push_back(o);
        break;
      }
  ASSERT_GE(volumes.size(), 12u);  // eight doors, the cellar, the desk, the bed, the toilet
  for (size_t i = 0; i < volumes.size(); ++i)
    for (size_t j = i + 1; j < volumes.size(); ++j)
      EXPECT_FALSE(touchableTogether(triggerBox(*volumes[i]), triggerBox(*volumes[j])))
          << volumes[i]->path() << " and " << volumes[j]->path();
}

// Each door's entering side is where the player comes from (the lobby or the corridor), so
// "Entring" and the inward swing mean walking into the room behind it.
struct DoorCase {
  const char* door;
  const char* comesFrom;  // a point on the side the player approaches from
};
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.door; }

class DoorSides : public FirstNightLayout, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorSides, side_volumes_lie_on_their_own_sides_on_the_way_into_the_near_volume) {
  Object& door = at(std::string("Hotel/") + GetParam().door);
  const Vec3 threshold = door.position();
  const Vec3 inward = door.forward();
  const Box near = triggerBox(at(door.path() + "/Near"));
  const Box enter = triggerBox(at(door.path() + "/EnterSide"));
  const Box exit = triggerBox(at(door.path() + "/ExitSide"));
  auto side = [&](const Box& b) { return glm::dot((b.lo + b.hi) * 0.5f - threshold, inward); };

  EXPECT_TRUE(contains(near, threshold + Vec3(0, 1, 0)));
  EXPECT_LT(glm::dot(at(GetParam().comesFrom).position() - threshold, inward), 0.0f);
  EXPECT_LT(side(enter), 0.0f);
  EXPECT_GT(side(exit), 0.0f);
  EXPECT_TRUE(touchableTogether(enter, near));
  EXPECT_TRUE(touchableTogether(exit, near));
  EXPECT_FALSE(touchableTogether(enter, exit));
}

INSTANTIATE_TEST_SUITE_P(Hotel, DoorSides,
                         ::testing::Values(DoorCase{"Lobby/Door1", "Hotel/L1/Rug"},
                                           DoorCase{"Lobby/DoorWC", "Hotel/L1/Rug"},
                                           DoorCase{"Floor2/Door2", "Hotel/L2/Carpet"},
                                           DoorCase{"Floor2/Door3", "Hotel/L2/Carpet"},
                                           DoorCase{"Floor2/Door4", "Hotel/L2/Carpet"},
                                           DoorCase{"Floor2/Door5", "Hotel/L2/Carpet"},
                                           DoorCase{"Floor2/Door6", "Hotel/L2/Carpet"},
                                           DoorCase{"Floor2/Door7", "Hotel/L2/Carpet"}),
                         [](const auto& i) { return dh::test::caseName(i.param.door); });

}  // namespace
}  // namespace dh::test

namespace dh {
namespace {

// What the player carries hangs in front of his eyes: looking up or down, the box, the knife and
// the broom go with the view rather than staying at his chest.
struct Carried {
  const char* scene;
  const char* path;
};

class CarriedThings : public ::testing::TestWithParam<Carried> {};

TEST_P(CarriedThings, follow_the_view_up_and_down) {
  test::TestGame g;
  g.useData(DH_TEST_DATA "/../../data");
  g.load(GetParam().scene);
  g.frame();
  engine::Object* thing = g.world().find(GetParam().path);
  engine::Object* camera = g.world().find("Player/Camera");
  ASSERT_TRUE(thing && camera);
  thing->setActive(true);
  const Vec3 level = thing->position() - camera->position();
  camera->setLocalRotation(fromEuler({-40, 0, 0}));  // looking up
  const Vec3 up = thing->position() - camera->position();
  camera->setLocalRotation(fromEuler({40, 0, 0}));  // looking down
  const Vec3 down = thing->position() - camera->position();
  EXPECT_GT(up.y, level.y + 0.2f);
  EXPECT_LT(down.y, level.y - 0.2f);
  EXPECT_NEAR(glm::length(up), glm::length(level), 1e-3f) << "it stays at arm's length";
}

INSTANTIATE_TEST_SUITE_P(Nights, CarriedThings,
                         ::testing::Values(Carried{"SecondNight", "Player/Camera/Hands/CarriedBox"},
                                           Carried{"SecondNight", "Player/Camera/Hands/Knife"},
                                           Carried{"ThirdNight", "Player/Camera/BroomInHands"}),
                         [](const auto& info) {
                           std::string n = std::string(info.param.scene) + "_" + info.param.path;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace dh
