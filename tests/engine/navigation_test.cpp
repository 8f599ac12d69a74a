// The navigation mesh and its agents on small rooms built in the test: what is reachable, what
// doors do, how an agent follows a goal, and that it never walks into a wall.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/Navigation.h"
#include "engine/nav/SceneNavigation.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

using engine::Object;
using test::TestGame;

enum class Part { Floor, Wall, Door };

// A box of a fixture room: a floor (walkable), a wall (an obstacle) or a door leaf (a collider
// below a hinge with an animator, standing closed).
struct Piece {
  Part part;
  Vec3 centre;
  Vec3 size;
  float pitch = 0;  // degrees about x: a ramp
};

// Two 10 m rooms, south (z < 0) and north (z > 0), on one floor.
const Piece kFloor{Part::Floor, {0, -0.1f, 0}, {10, 0.2f, 20}};
// The wall between them, leaving `gap` metres open at its east end.
std::vector<Piece> splitWall(float gap) {
  return {{Part::Wall, {-gap / 2, 1.5f, 0}, {10 - gap, 3, 0.2f}}};
}

struct RoomBuilder {
  explicit RoomBuilder(TestGame& game) : g(game) {}
  TestGame& g;
  std::vector<engine::ColliderComponent*> walls;
  int n = 0;

  Object& add(const Piece& p) {
    Object* parent = nullptr;
    Vec3 at = p.centre;
    if (p.part == Part::Door) {
      // The hinge stands at the leaf's west edge, as the hotel's doors do.
      Object& hinge = g.object("Hinge" + std::to_string(n), nullptr,
                               p.centre - Vec3(p.size.x / 2, p.size.y / 2, 0));
      g.animator(hinge);
      parent = &hinge;
      at = Vec3(p.size.x / 2, p.size.y / 2, 0);
    }
    Object& o = g.object("Piece" + std::to_string(n++), parent, at);
    o.setLocalRotation(fromEuler({p.pitch, 0, 0}));
    auto& c = g.solid(o, p.size);
    c.walkable = p.part == Part::Floor;
    if (p.part == Part::Wall) walls.push_back(&c);
    return o;
  }
  void addAll(const std::vector<Piece>& pieces) {
    for (auto& p : pieces) add(p);
  }
};

// The shortest distance in x and z from a point to a wall's box (0 inside it).
float clearance(const engine::ColliderComponent& wall, Vec3 p) {
  Vec3 c = wall.owner().position();
  Vec3 h = wall.size * wall.owner().localScale() * 0.5f;
  float dx = std::max(0.0f, std::abs(p.x - c.x) - h.x);
  float dz = std::max(0.0f, std::abs(p.z - c.z) - h.z);
  return std::hypot(dx, dz);
}

// ---- what the mesh lets through: cases that differ only in their rooms ----

struct PathCase {
  const char* name;
  std::vector<Piece> pieces;
  Vec3 from, to;
  bool reachable;
  float minLength;  // of the path found: longer than the straight line when it must go round
  float agentRadius = 0.4f;  // the scene's setting
};

std::vector<Piece> with(std::vector<Piece> a, const std::vector<Piece>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A ramp from the south room's floor up to a loft 2 m high, rising toward +z.
std::vector<Piece> ramp(float degrees) {
  float rise = 2.0f, run = rise / std::tan(glm::radians(degrees));
  float length = std::hypot(rise, run);
  return {{Part::Floor, {0, -0.1f, -5}, {10, 0.2f, 10}},
          {Part::Floor, {0, rise / 2 - 0.1f, run / 2}, {3, 0.2f, length}, -degrees},
          {Part::Floor, {0, rise - 0.1f, run + 3}, {10, 0.2f, 6}}};
}

// Twelve steps of `rise` each, 0.3 m deep, from the floor up toward +z, and a landing.
std::vector<Piece> stairs(float rise) {
  std::vector<Piece> s{{Part::Floor, {0, -0.1f, -5}, {10, 0.2f, 10}}};
  for (int i = 1; i <= 12; ++i)
    s.push_back({Part::Floor, {0, rise * i / 2, 0.15f + 0.3f * (i - 1)}, {3, rise * i, 0.3f}});
  s.push_back({Part::Floor, {0, rise * 12 - 0.1f, 3.6f + 3}, {10, 0.2f, 6}});
  return s;
}

// Four walls round a 4 m room in the north half.
const std::vector<Piece> kClosedRoom = {{Part::Wall, {0, 1.5f, 3}, {4.2f, 3, 0.2f}},
                                        {Part::Wall, {0, 1.5f, 7}, {4.2f, 3, 0.2f}},
                                        {Part::Wall, {-2, 1.5f, 5}, {0.2f, 3, 4.2f}},
                                        {Part::Wall, {2, 1.5f, 5}, {0.2f, 3, 4.2f}}};

// The dividing wall with a 1.3 m doorway in the middle, and optionally its door.
std::vector<Piece> doorway(bool withDoor) {
  std::vector<Piece> s{kFloor,
                       {Part::Wall, {-2.825f, 1.5f, 0}, {4.35f, 3, 0.2f}},
                       {Part::Wall, {2.825f, 1.5f, 0}, {4.35f, 3, 0.2f}},
                       {Part::Wall, {0, 2.6f, 0}, {1.3f, 0.8f, 0.2f}}};
  if (withDoor) s.push_back({Part::Door, {0, 1.09f, 0}, {1.28f, 2.18f, 0.06f}});
  return s;
}

const Vec3 kSouth{0, 0, -6}, kNorth{0, 0, 6};

const PathCase kPaths[] = {
    {"straight across an open floor", {kFloor}, kSouth, kNorth, true, 12},
    {"round the end of a wall", with({kFloor}, splitWall(2)), {-3, 0, -3}, {-3, 0, 3}, true, 11},
    {"through a doorway", doorway(false), kSouth, kNorth, true, 12},
    {"not through a doorway too narrow for the agent", doorway(false), kSouth, kNorth, false, 0,
     0.7f},
    {"not through a closed door", doorway(true), kSouth, kNorth, false, 0},
    {"not into a closed room", with({kFloor}, kClosedRoom), kSouth, {0, 0, 5}, false, 0},
    {"not past a wall with no gap", with({kFloor}, splitWall(0)), kSouth, kNorth, false, 0},
    {"up a ramp", ramp(28), {0, 0, -6}, {0, 2, 5}, true, 10},
    {"not up a ramp steeper than the slope limit", ramp(55), {0, 0, -6}, {0, 2, 5}, false, 0},
    {"up stairs within the climb", stairs(0.17f), {0, 0, -6}, {0, 2.04f, 6}, true, 12},
    {"not up steps higher than the climb", stairs(0.5f), {0, 0, -6}, {0, 6, 6}, false, 0},
};

class NavPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(NavPaths, reach_what_an_agent_could_walk_to_and_nothing_else) {
  const PathCase& c = GetParam();
  TestGame g;
  RoomBuilder{g}.addAll(c.pieces);
  g.world().settings().navigation.agentRadius = c.agentRadius;
  g.world().navigation().build();
  auto& nav = g.world().navigation().mesh();
  ASSERT_TRUE(nav.hasMesh());
  std::vector<Vec3> corners;
  EXPECT_EQ(nav.findPath(c.from, c.to, &corners), c.reachable);
  if (!c.reachable) return;
  float length = 0;
  Vec3 at = c.from;
  for (Vec3 p : corners) {
    length += glm::distance(at, p);
    at = p;
  }
  EXPECT_GE(length, c.minLength);
  EXPECT_NEAR(at.y, c.to.y, 0.2f) << "the path ends on the goal's floor";
}

INSTANTIATE_TEST_SUITE_P(Table, NavPaths, ::testing::ValuesIn(kPaths), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// ---- agents ----

// Sets its agent's destination to its target's position every frame, as a pursuer does.
class Follow : public Script {
 public:
  Ref<NavAgent> agent;
  Ref<SceneObject> target;
  void update() override {
    if (agent && target) agent->setDestination(target->position());
  }
};

class NavAgents : public ::testing::Test {
 protected:
  engine::NavAgentComponent& agent(Vec3 at) {
    Object& o = g.object("Agent", nullptr, at);
    auto* a = o.addComponent(std::make_unique<engine::NavAgentComponent>());
    return *a;
  }
  // Builds the mesh (taking in the agents made so far) from `pieces`.
  void build(const std::vector<Piece>& pieces) {
    room.addAll(pieces);
    g.world().navigation().build();
  }
  void follow(engine::NavAgentComponent& a, Object& target) {
    auto& f = g.script<Follow>(g.object("Follower"), "Follow");
    f.agent = a.owner().ref<NavAgent>(&a);
    f.target = target.ref<SceneObject>(&target);
  }
  static float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  TestGame g;
  RoomBuilder room{g};
};

TEST_F(NavAgents, an_agent_walks_round_a_wall_to_its_destination_and_faces_its_way) {
  auto& a = agent({-3, 0, -3});
  build(with({kFloor}, splitWall(2)));
  Object& goal = g.object("Goal", nullptr, {-3, 0, 3});
  follow(a, goal);
  g.frames(30);
  Vec3 v = a.owner().position() - Vec3(-3, 0, -3);
  EXPECT_GT(v.x, 0.2f) << "it heads east for the gap, not north into the wall";
  Vec3 f = a.owner().forward();
  EXPECT_GT(glm::dot(glm::normalize(Vec3(f.x, 0, f.z)), glm::normalize(Vec3(v.x, 0, v.z))), 0.8f)
      << "it faces the way it walks";
  g.seconds(8);
  EXPECT_LT(flat(a.owner().position(), goal.position()), 0.3f);
}

TEST_F(NavAgents, an_agent_keeps_up_with_a_goal_moving_every_frame) {
  auto& a = agent({0, 0, -8});
  a.speed = 4;
  a.angularSpeed = 720;
  a.stoppingDistance = 0.5f;
  build({kFloor});
  Object& goal = g.object("Goal", nullptr, {0, 0.9f, -5});
  follow(a, goal);
  // The goal walks north at 2 m/s and then turns back south past the agent.
  for (int i = 0; i < 180; ++i) {
    goal.setPosition(goal.position() + Vec3(0, 0, 2.0f * TestGame::kFrame));
    g.frame();
  }
  EXPECT_LT(flat(a.owner().position(), goal.position()), 1.0f) << "caught up within 3 s";
  for (int i = 0; i < 60; ++i) {
    goal.setPosition(goal.position() + Vec3(1.5f * TestGame::kFrame, 0, -2.0f * TestGame::kFrame));
    g.frame();
  }
  Vec3 toGoal = goal.position() - a.owner().position();
  EXPECT_LT(flat(a.owner().position(), goal.position()), 1.2f);
  Vec3 f = a.owner().forward();
  EXPECT_GT(
      glm::dot(glm::normalize(Vec3(f.x, 0, f.z)), glm::normalize(Vec3(toGoal.x, 0, toGoal.z))),
      0.5f)
      << "it turned after the goal";
}

TEST_F(NavAgents, an_agent_stops_at_its_stopping_distance_and_sets_off_when_the_goal_moves) {
  auto& a = agent({0, 0, -6});
  a.stoppingDistance = 2;
  build({kFloor});
  Object& goal = g.object("Goal", nullptr, {0, 0, 4});
  follow(a, goal);
  g.seconds(5);
  float d = flat(a.owner().position(), goal.position());
  EXPECT_LE(d, 2.05f);
  EXPECT_GT(d, 1.0f) << "it stops short of the goal";
  Vec3 held = a.owner().position();
  g.seconds(1);
  EXPECT_LT(glm::distance(a.owner().position(), held), 0.01f);
  goal.setPosition({0, 0, 8});
  g.seconds(3);
  EXPECT_GT(a.owner().position().z, held.z + 2);
}

TEST_F(NavAgents, a_paused_game_holds_an_agent_still) {
  auto& a = agent({0, 0, -6});
  build({kFloor});
  Object& goal = g.object("Goal", nullptr, kNorth);
  follow(a, goal);
  g.frames(10);
  Vec3 before = a.owner().position();
  g.game().setTimeScale(0);
  g.frames(60);
  EXPECT_EQ(a.owner().position(), before);
  g.game().setTimeScale(1);
  g.frames(10);
  EXPECT_GT(a.owner().position().z, before.z + 0.3f);
}

TEST_F(NavAgents, a_destination_off_the_mesh_is_ignored_and_the_agent_keeps_its_way) {
  auto& a = agent({0, 0, -6});
  build({kFloor});
  a.setDestination(kNorth);
  g.frames(30);
  Vec3 before = a.owner().position();
  a.setDestination({50, 0, 50});
  g.frames(30);
  EXPECT_GT(a.owner().position().z, before.z + 0.5f) << "still walking north";
  before = a.owner().position();
  a.setDestination({NAN, 0, 0});
  g.frames(30);
  EXPECT_GT(a.owner().position().z, before.z + 0.5f) << "not a number is no destination either";
}

TEST_F(NavAgents, a_closed_door_holds_an_agent_back_until_it_swings_open) {
  auto& a = agent(kSouth);
  build(doorway(true));
  a.setDestination(kNorth);
  g.seconds(6);
  EXPECT_LT(a.owner().position().z, -0.3f) << "it waits on its side of the door";
  Object* hinge = g.world().find("Hinge4");
  ASSERT_NE(hinge, nullptr);
  hinge->setLocalRotation(fromEuler({0, -90, 0}));
  g.seconds(6);
  EXPECT_GT(a.owner().position().z, 5) << "through the open doorway";
}

TEST_F(NavAgents, an_agent_teleported_by_a_script_carries_on_from_where_it_was_put) {
  auto& a = agent({-4, 0, -6});
  build({kFloor});
  a.setDestination({-4, 0, 6});
  g.frames(20);
  a.owner().setPosition({4, 0, -6});
  g.frames(20);
  EXPECT_LT(glm::distance(a.owner().position(), Vec3(4, 0, -6)), 1.0f);
}

// The crowd has room for 32 agents: one whose object is destroyed (or switched off) must give
// its place back, or the 33rd pursuer of a long session would never move.
TEST_F(NavAgents, agents_destroyed_or_switched_off_give_their_place_in_the_crowd_back) {
  build({kFloor});
  for (int i = 0; i < 80; ++i) {
    auto& a = agent({0, 0, -6});
    g.world().navigation().addAgent(a);
    a.setDestination(kNorth);
    g.frames(3);
    ASSERT_GT(a.owner().position().z, -6) << "agent " << i << " moves";
    if (i % 4)
      a.owner().destroy();
    else
      a.owner().setActive(false);
  }
}

TEST_F(NavAgents, with_the_stand_in_an_agent_stands_where_it_is) {
  auto& a = agent({0, 0, -6});
  g.world().navigation().setBackend(engine::makeNullNavigation());
  build({kFloor});
  a.setDestination(kNorth);
  g.frames(30);
  EXPECT_EQ(a.owner().position(), Vec3(0, 0, -6));
}

// A long chase through pillars and walls: after every frame the agent's centre keeps clear of
// every wall by most of its radius (the mesh's outline is voxel-exact only to a cell).
TEST_F(NavAgents, an_agent_never_ends_a_frame_inside_a_wall_over_a_long_run) {
  auto& a = agent({-4, 0, -8});
  a.speed = 5;
  a.acceleration = 20;
  std::vector<Piece> maze = with({kFloor}, splitWall(1.6f));
  maze.push_back({Part::Wall, {2, 1.5f, 5}, {6, 3, 0.2f}});
  for (float x : {-3.0f, -1.0f, 1.0f, 3.0f})
    maze.push_back({Part::Wall, {x, 1.5f, -4}, {0.5f, 3, 0.5f}});
  build(maze);
  const Vec3 stops[] = {{-4, 0, 8}, {4, 0, -8}, {4, 0, 8}, {-4, 0, -8}, {0, 0, 6}, {0, 0, -6}};
  float closest = 1e9f;
  for (int leg = 0; leg < 24; ++leg) {
    a.setDestination(stops[leg % 6]);
    for (int i = 0; i < 300; ++i) {
      g.frame();
      for (auto* w : room.walls) closest = std::min(closest, clearance(*w, a.owner().position()));
    }
  }
  EXPECT_GT(closest, a.radius * 0.6f);
}

// ---- the hotel ----

TEST(HotelNavigation, the_stairs_lead_up_to_the_corridor_once_door_one_is_open) {
  TestGame g;
  g.useData(DH_TEST_DATA "/../../data");
  g.load("FirstNight");
  auto& nav = g.world().navigation().mesh();
  ASSERT_TRUE(nav.hasMesh());
  const Vec3 lobby{0, 0.9f, 4}, corridor{10, 4.9f, 20}, bathroom{-10.5f, 0.9f, 2};
  EXPECT_FALSE(nav.findPath(lobby, corridor)) << "door 1 is shut";
  EXPECT_FALSE(nav.findPath(lobby, bathroom)) << "the bathroom door is shut";
  g.world().find("Hotel/Lobby/Door1/Hinge")->setLocalRotation(fromEuler({0, 90, 0}));
  g.world().find("Hotel/Lobby/DoorWC/Hinge")->setLocalRotation(fromEuler({0, 90, 0}));
  g.frame();
  EXPECT_TRUE(nav.findPath(lobby, corridor));
  EXPECT_TRUE(nav.findPath(lobby, bathroom));
}

}  // namespace
}  // namespace dh
