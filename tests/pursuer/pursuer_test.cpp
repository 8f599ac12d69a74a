// Drubo's pursuit on a small room: the follower steers his agent after the player, and the
// catcher volume he carries ends the chase when it touches the player.
#include <gtest/gtest.h>

#include "engine/nav/SceneNavigation.h"
#include "pursuer/CatcherRows.h"
#include "pursuer/Pursuer.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

using engine::Object;
using test::TestGame;

// A 10 × 20 m floor with a wall across its middle, open for 2 m at its east end; Drubo starts in
// the south half, the player in the north.
class Chase : public ::testing::Test {
 protected:
  Chase() {
    Object& floor = g.object("Floor", nullptr, {0, -0.1f, 0});
    g.solid(floor, {10, 0.2f, 20}).walkable = true;
    g.solid(g.object("Wall", nullptr, {-1, 1.5f, 0}), {8, 3, 0.2f});
    drubo = &g.object("Drubo", nullptr, {-3, 0, -6});
    agent = drubo->addComponent(std::make_unique<engine::NavAgentComponent>());
    agent->speed = 4;
    agent->acceleration = 12;
    player = &g.player({-3, 0.92f, 6});
    auto& follow = g.script<enemyFollow>(*drubo, "enemyFollow");
    follow.Enemy = drubo->ref<NavAgent>(agent);
    follow.Player = player->ref<SceneObject>(player);
  }
  // A catcher volume of class S carried by Drubo, reaching a little ahead of him.
  template <class S>
  void catcher(const std::string& cls) {
    Object& volume = g.object("Catcher", drubo, {0, 1, 0});
    g.trigger(volume, {1.6f, 2, 1.6f});
    g.script<S>(volume, cls);
  }
  void build() { g.world().navigation().build(); }

  TestGame g;
  Object* drubo = nullptr;
  Object* player = nullptr;
  engine::NavAgentComponent* agent = nullptr;
};

TEST_F(Chase, the_goal_is_the_players_position_renewed_every_frame) {
  build();
  for (int i = 0; i < 30; ++i) {
    g.teleport(*player, player->position() + Vec3(0.05f, 0, 0));
    g.frame();
    EXPECT_EQ(agent->destination, player->position());
  }
}

TEST_F(Chase, drubo_goes_round_the_wall_and_reaches_a_player_who_stands_still) {
  build();
  g.seconds(1);
  EXPECT_GT(drubo->position().x, -2.5f) << "he makes for the gap, not for the wall";
  g.seconds(6);
  EXPECT_LT(glm::distance(drubo->position(), player->position() - Vec3(0, 0.92f, 0)), 1.0f);
}

TEST_F(Chase, a_player_out_of_reach_leaves_him_where_the_mesh_ends_without_fault) {
  build();
  g.teleport(*player, {40, 0.92f, 40});
  g.seconds(2);
  EXPECT_LT(glm::distance(drubo->position(), Vec3(-3, 0, -6)), 0.01f) << "no goal, no move";
}

TEST_F(Chase, the_nightmare_catcher_hands_the_catch_to_the_pursued_body) {
  catcher<IfDruboCatchsYou>("IfDruboCatchsYou");
  build();
  g.seconds(8);
  EXPECT_TRUE(g.flags().CharacterControler2.JumpScareBool);
  EXPECT_EQ(g.count("load-request"), 0);
  EXPECT_EQ(g.ads().count("interstitial"), 0);
}

TEST_F(Chase, the_hunt_catcher_loads_the_jump_scare_with_an_advert) {
  catcher<DruboCaches>("DruboCaches");
  build();
  g.seconds(8);
  EXPECT_FALSE(g.flags().CharacterControler2.JumpScareBool);
  EXPECT_EQ(g.game().sceneName(), "JumpScare 1");
  EXPECT_EQ(g.ads().count("interstitial"), 1);
}

// The same chase written as a scene file: the agent, its follower and its catcher wired from
// data, the mesh cut for the scene's own agent.
TEST(ChaseScene, drubo_wired_from_a_scene_file_finds_the_way_round_and_catches_the_player) {
  TestGame g;
  g.useData(DH_TEST_DATA);
  g.load("TestChase");
  EXPECT_FLOAT_EQ(g.world().settings().navigation.agentRadius, 0.45f);
  Object* drubo = g.world().find("Drubo");
  ASSERT_NE(drubo, nullptr);
  g.seconds(2);
  EXPECT_GT(drubo->position().x, -4) << "east for the gap in the divider";
  EXPECT_GT(drubo->forward().x, 0.5f) << "facing where he runs";
  g.seconds(8);
  EXPECT_TRUE(g.flags().CharacterControler2.JumpScareBool);
}

// ---- the catchers' rules, touched by hand ----

struct CatchCase {
  const char* what;
  bool hunt;           // DruboCaches, else IfDruboCatchsYou
  const char* tag;     // of what runs into the volume
  int entries;         // times it enters before the frame ends
  int loads, adverts;  // requested in that frame
  bool jumpScareBool;
};

const CatchCase kCatches[] = {
    {"the hunt catcher and the player", true, "Player", 1, 1, 1, false},
    {"the hunt catcher entered twice repeats both requests", true, "Player", 2, 2, 2, false},
    {"the hunt catcher and anything else", true, "Untagged", 1, 0, 0, false},
    {"the nightmare catcher and the player", false, "Player", 1, 0, 0, true},
    {"the nightmare catcher and anything else", false, "MusicTag", 1, 0, 0, false},
};

class Catches : public ::testing::TestWithParam<CatchCase> {};

TEST_P(Catches, act_on_the_player_alone) {
  const CatchCase& c = GetParam();
  TestGame g;
  Object& volume = g.object("Catcher");
  g.trigger(volume);
  Script& s = c.hunt ? static_cast<Script&>(g.script<DruboCaches>(volume, "DruboCaches"))
                     : g.script<IfDruboCatchsYou>(volume, "IfDruboCatchsYou");
  Object& other = g.object("Other", nullptr, {50, 0, 50});  // touched by hand only
  other.setTag(c.tag);
  auto& body = g.solid(other, {1, 1, 1});
  g.frame();  // started
  for (int i = 0; i < c.entries; ++i) s.onTriggerEnter(body);
  EXPECT_EQ(g.count("load-request", "name", "JumpScare 1"), c.loads) << c.what;
  EXPECT_EQ(g.ads().count("interstitial"), c.adverts) << c.what;
  EXPECT_EQ(g.flags().CharacterControler2.JumpScareBool, c.jumpScareBool) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, Catches, ::testing::ValuesIn(kCatches),
                         [](const auto& i) { return dh::test::caseName(i.param.what); });

}  // namespace
}  // namespace dh
