// The frame's contract with scripts: when hooks run, what delayed calls do, what a load keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/nav/SceneNavigation.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

using engine::Object;
using test::TestGame;

// Writes every hook it receives into a shared journal, as "name:hook".
class Recorder : public Script {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string name;
  int calls = 0;
  void note(const std::string& what) {
    if (journal) journal->push_back(name + ":" + what);
  }
  void onLoad() override { note("load"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onTriggerEnter(Collider& c) override { note("enter " + c.object().name()); }
  void onTriggerStay(Collider& c) override { note("stay " + c.object().name()); }
  void onTriggerExit(Collider& c) override { note("exit " + c.object().name()); }
  void Tick() {
    ++calls;
    note("tick@" + std::to_string(game().clock().frame));
  }
  void describe(Wiring& w) override { w.op("Tick", &Recorder::Tick); }
  using Script::invoke;
};

class Lifecycle : public ::testing::Test {
 protected:
  Recorder& recorder(Object& o, const std::string& name) {
    auto& r = g.script<Recorder>(o, "Recorder");
    r.journal = &journal;
    r.name = name;
    return r;
  }
  int countOf(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
  TestGame g;
  std::vector<std::string> journal;
};

TEST_F(Lifecycle, start_runs_once_before_the_first_update_and_only_while_active) {
  Object& a = g.object("A");
  Object& b = g.object("B");
  b.setActive(false);
  recorder(a, "a");
  recorder(b, "b");
  g.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:load", "a:start", "a:update"}));
  journal.clear();
  b.setActive(true);  // onLoad comes at once, start with the next frame
  EXPECT_EQ(journal, (std::vector<std::string>{"b:load"}));
  journal.clear();
  g.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"b:start", "a:update", "b:update"}));
}

// Activates another object from its update; the newcomer starts only in the next frame.
class Activator : public Script {
 public:
  Ref<SceneObject> target;
  void update() override {
    if (target) target->setActive(true);
  }
};

TEST_F(Lifecycle, an_object_activated_during_update_starts_in_the_next_frame) {
  Object& a = g.object("A");
  Object& b = g.object("B");
  b.setActive(false);
  g.script<Activator>(a, "Activator").target = a.ref<SceneObject>(&b);
  recorder(b, "b");
  g.frame();
  EXPECT_EQ(countOf("b:start"), 0);
  EXPECT_EQ(countOf("b:update"), 0);
  g.frame();
  EXPECT_EQ(countOf("b:start"), 1);
  EXPECT_EQ(countOf("b:update"), 1);
}

TEST_F(Lifecycle, triggers_enter_stay_exit_and_deactivation_drops_contacts_silently) {
  Object& volume = g.object("Volume", nullptr, {0, 1, 5});
  g.trigger(volume, {2, 2, 2});
  recorder(volume, "v");
  Object& p = g.player({0, 1, 0});
  g.frame();
  journal.clear();

  g.teleport(p, {0, 1, 5});
  g.frame();
  EXPECT_EQ(countOf("v:enter Player"), 1);
  EXPECT_EQ(countOf("v:stay Player"), 1) << "the entering frame counts as a stay";
  g.frame();
  EXPECT_EQ(countOf("v:enter Player"), 1);
  EXPECT_EQ(countOf("v:stay Player"), 2);

  p.setActive(false);
  g.frame();
  EXPECT_EQ(countOf("v:exit Player"), 0) << "a deactivated collider leaves without an exit";
  p.setActive(true);
  g.frame();
  EXPECT_EQ(countOf("v:enter Player"), 2) << "reactivated, it enters afresh";

  g.teleport(p, {0, 1, 0});
  g.frame();
  EXPECT_EQ(countOf("v:exit Player"), 1);
}

TEST_F(Lifecycle, a_delayed_call_runs_no_earlier_than_its_delay) {
  Object& a = g.object("A");
  Recorder& r = recorder(a, "a");
  g.frame();
  double requested = g.game().clock().time;
  r.invoke(&Recorder::Tick, 0.4);
  double ranAt = -1;
  for (int i = 0; i < 60 && ranAt < 0; ++i) {
    g.frame();
    if (r.calls) ranAt = g.game().clock().time;
  }
  EXPECT_GE(ranAt - requested, 0.4 - 1e-9);
  EXPECT_LT(ranAt - requested, 0.4 + TestGame::kFrame);
}

// Requests Tick after 0.2 s on every frame, as the dialogue lines do.
class EveryFrame : public Recorder {
 public:
  void update() override { invoke(&Recorder::Tick, 0.2); }
};

TEST_F(Lifecycle, a_call_requested_every_frame_matures_every_frame_once_the_delay_has_passed) {
  Object& a = g.object("A");
  auto& r = g.script<EveryFrame>(a, "EveryFrame");
  g.seconds(0.2 - TestGame::kFrame / 2);
  EXPECT_EQ(r.calls, 0);
  int before = r.calls;
  g.frames(30);
  EXPECT_GE(r.calls - before, 29);
  EXPECT_LE(r.calls - before, 31);
}

TEST_F(Lifecycle, delayed_calls_wait_at_time_scale_zero) {
  Object& a = g.object("A");
  Recorder& r = recorder(a, "a");
  g.frame();
  r.invoke(&Recorder::Tick, 0.1);
  g.game().setTimeScale(0);
  g.frames(120);
  EXPECT_EQ(r.calls, 0);
  g.game().setTimeScale(1);
  g.seconds(0.1 + TestGame::kFrame);
  EXPECT_EQ(r.calls, 1);
}

TEST_F(Lifecycle, delayed_calls_are_discarded_with_their_object_and_by_a_scene_load) {
  Object& a = g.object("A");
  Object& keep = g.object("Keep");
  Recorder& doomed = recorder(a, "a");
  Recorder& kept = recorder(keep, "k");
  g.frame();
  doomed.invoke(&Recorder::Tick, 0.1);
  kept.invoke(&Recorder::Tick, 0.1);
  a.destroy();
  g.seconds(0.5);
  EXPECT_EQ(countOf("a:tick@" + std::to_string(g.game().clock().frame)), 0);
  EXPECT_EQ(kept.calls, 1);
  for (auto& e : journal) EXPECT_EQ(e.rfind("a:tick", 0), std::string::npos) << e;

  kept.invoke(&Recorder::Tick, 0.1);
  g.game().loadScene("Elsewhere");
  g.seconds(0.5);
  EXPECT_EQ(g.game().scheduler().pending(), 0u);
}

TEST_F(Lifecycle, destroy_is_deferred_to_the_end_of_the_frame_and_takes_the_children) {
  Object& parent = g.object("Parent");
  Object& child = g.object("Child", &parent);
  auto life = child.life();
  Ref<SceneObject> handle = child.ref<SceneObject>(&child);
  parent.destroy();
  EXPECT_TRUE(handle) << "still there until the frame ends";
  EXPECT_FALSE(child.activeInHierarchy());
  life.reset();
  g.frame();
  EXPECT_FALSE(handle);
  EXPECT_EQ(g.world().find("Parent"), nullptr);
}

// Requests a load, then keeps writing a flag in the same step.
class LoadThenWrite : public Script {
 public:
  void update() override {
    loadScene("Elsewhere");
    flags().CharacterControler.StopW = true;
  }
};

TEST_F(Lifecycle,
       a_load_takes_effect_at_the_end_of_the_frame_and_keeps_flags_and_persistent_objects) {
  Object& a = g.object("A");
  Object& b = g.object("B");
  Object& music = g.object("Music");
  music.markPersistent();
  g.script<LoadThenWrite>(a, "LoadThenWrite");
  recorder(b, "b");
  g.game().setTimeScale(0.5f);
  g.game().setAudioPaused(true);
  g.frame();
  EXPECT_EQ(countOf("b:update"), 1) << "the rest of the frame still runs";
  EXPECT_EQ(g.game().sceneName(), "Elsewhere");
  EXPECT_TRUE(g.flags().CharacterControler.StopW);
  EXPECT_EQ(g.world().find("A"), nullptr);
  EXPECT_NE(g.world().find("Music"), nullptr);
  EXPECT_FLOAT_EQ(g.game().clock().timeScale, 0.5f);
  EXPECT_TRUE(g.game().audioPaused());
}

TEST_F(Lifecycle, the_last_load_request_of_a_frame_wins) {
  g.game().loadScene("First");
  g.game().loadScene("Second");
  g.frame();
  EXPECT_EQ(g.game().sceneName(), "Second");
}

// Sends its agent north in update and notes where the agent stands then; the animator's event
// (every second frame, as the script flips the state's parameter) notes where it stands later.
class Steerer : public Script {
 public:
  engine::NavAgentComponent* agent = nullptr;
  engine::AnimatorComponent* animator = nullptr;
  float atUpdate = 0;
  std::vector<std::pair<float, float>> seen;  // (in update, in the animator) of one frame
  void update() override {
    agent->setDestination({0, 0, 6});
    atUpdate = agent->owner().position().z;
    animator->setBool("Look", !animator->getBool("Look"));
  }
  void Look() { seen.emplace_back(atUpdate, agent->owner().position().z); }
};

TEST_F(Lifecycle, agents_move_after_update_and_before_the_animators_on_scaled_time) {
  Object& floor = g.object("Floor", nullptr, {0, -0.1f, 0});
  g.solid(floor, {10, 0.2f, 20}).walkable = true;
  Object& body = g.object("Agent", nullptr, {0, 0, -6});
  auto* agent = body.addComponent(std::make_unique<engine::NavAgentComponent>());
  g.world().navigation().build();
  Object& driver = g.object("Driver");
  auto& s = g.script<Steerer>(driver, "Steerer");
  s.agent = agent;
  s.animator = &g.animator(driver);
  engine::AnimState look;
  look.conditions["Look"] = true;
  engine::AnimEvent ev;
  ev.script = &s;
  ev.op = static_cast<Operation>(&Steerer::Look);
  ev.life = driver.life();
  look.events.push_back(ev);
  s.animator->states.push_back(look);
  s.animator->states.push_back({});  // the default state

  g.game().setTimeScale(0);
  g.frames(2);
  ASSERT_EQ(s.seen.size(), 1u);
  EXPECT_EQ(s.seen[0].second, s.seen[0].first) << "a paused game holds the agent still";
  g.game().setTimeScale(1);
  g.frames(2);
  ASSERT_EQ(s.seen.size(), 2u);
  EXPECT_GT(s.seen[1].second, s.seen[1].first)
      << "the destination set in update moved the agent before the animators ran";
}

TEST_F(Lifecycle, count_with_tag_counts_active_objects_only) {
  Object& a = g.object("A");
  Object& b = g.object("B");
  a.setTag("MusicTag");
  b.setTag("MusicTag");
  EXPECT_EQ(g.game().countWithTag("MusicTag"), 2);
  b.setActive(false);
  EXPECT_EQ(g.game().countWithTag("MusicTag"), 1);
}

// A frame's answer to "is it active?" is kept; every way activity can change must reach it.
TEST_F(Lifecycle, activity_asked_before_a_change_follows_the_change) {
  Object& top = g.object("Top");
  Object& mid = g.object("Mid", &top);
  Object& leaf = g.object("Leaf", &mid);
  Object& off = g.object("Off");
  off.setActive(false);
  EXPECT_TRUE(leaf.activeInHierarchy());
  top.setActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy()) << "a grandparent switched off";
  top.setActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  mid.setParent(&off);
  EXPECT_FALSE(leaf.activeInHierarchy()) << "moved under an inactive object";
  mid.setParent(&top);
  EXPECT_TRUE(leaf.activeInHierarchy());
  mid.setActiveSilently(false);
  EXPECT_FALSE(leaf.activeInHierarchy()) << "switched off by the loader";
  mid.setActiveSilently(true);
  top.destroy();
  EXPECT_FALSE(leaf.activeInHierarchy()) << "a parent on its way out";
}

// Members of a family inherit their frame's hooks; Script's own do nothing.
class EnterOnly : public Script {
 public:
  void onTriggerEnter(Collider&) override {}
};
class StayFrame : public Script {
 public:
  void onTriggerStay(Collider&) override {}
};
class StayMember final : public StayFrame {};
class EnterAndExit final : public EnterOnly {
 public:
  void onTriggerExit(Collider&) override {}
};

TEST(TriggerHooks, a_class_has_the_hooks_it_or_a_base_below_script_writes) {
  static_assert(triggerHooksOf<Script>() == 0);
  static_assert(triggerHooksOf<EnterOnly>() == kTriggerEnter);
  static_assert(triggerHooksOf<StayMember>() == kTriggerStay);
  static_assert(triggerHooksOf<EnterAndExit>() == (kTriggerEnter | kTriggerExit));
  static_assert(triggerHooksOf<Recorder>() == kAllTriggerHooks);
  ScriptRegistry r;
  r.add<EnterOnly>("EnterOnly");
  EnterOnly registered;
  Recorder standIn;
  EXPECT_EQ(r.triggerHooks("EnterOnly", registered), kTriggerEnter);
  EXPECT_EQ(r.triggerHooks("EnterOnly", standIn), kAllTriggerHooks)
      << "a script of another class added under the name hears everything";
  EXPECT_EQ(r.triggerHooks("Unregistered", standIn), kAllTriggerHooks);
}

TEST_F(Lifecycle, a_stand_in_under_a_registered_name_hears_every_trigger_hook) {
  Object& volume = g.object("Volume", nullptr, {0, 1, 5});
  g.trigger(volume, {2, 2, 2});
  // The registered "Lobby" only hears comings and goings; this stand-in hears stays too.
  auto& r = g.script<Recorder>(volume, "Lobby");
  r.journal = &journal;
  r.name = "v";
  Object& p = g.player({0, 1, 5});
  g.frames(2);
  EXPECT_EQ(countOf("v:enter Player"), 1);
  EXPECT_EQ(countOf("v:stay Player"), 2);
  g.teleport(p, {0, 1, 0});
  g.frame();
  EXPECT_EQ(countOf("v:exit Player"), 1);
}

// Scenes loaded again and again must not grow the physics world's tables: ids come back, the
// lowest first, so shapes made after a teardown are numbered in the order they are made.
TEST_F(Lifecycle, physics_ids_come_back_lowest_first_after_their_shapes_go) {
  auto make = [&] {
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) {
      Object& o = g.object("Volume" + std::to_string(i), nullptr, {0, 1, 5.0f * i});
      ids.push_back(g.trigger(o).physicsId);
    }
    return ids;
  };
  Object& keep = g.object("Keep");
  const int kept = g.trigger(keep).physicsId;
  const std::vector<int> first = make();
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 3; ++i) g.world().find("Volume" + std::to_string(i))->destroy();
    g.frame();
    EXPECT_EQ(make(), first);
  }
  EXPECT_EQ(keep.component<engine::ColliderComponent>()->physicsId, kept);
  // And the reused ids still carry contacts to the right scripts.
  recorder(*g.world().find("Volume1"), "v1");
  g.player({0, 1, 5});
  g.frame();
  EXPECT_EQ(countOf("v1:enter Player"), 1);
}

// The physics world is handed only the shapes under objects that moved; each way an object can
// come to stand somewhere else must still carry its shapes along, and a move while a shape is
// switched off counts once it is back.
TEST_F(Lifecycle, volumes_follow_their_objects_however_they_come_to_move) {
  struct Case {
    const char* name;
    // Brings the volume (at 10 m, under a holder at the origin) onto the player at (0, 1, 0).
    void (*move)(test::TestGame&, Object& volume, Object& holder);
  };
  const Case cases[] = {
      {"moved itself",
       [](test::TestGame&, Object& v, Object&) {
         v.setLocalPosition({0, 1, 0});
       }},
      {"its holder moved",
       [](test::TestGame&, Object&, Object& h) {
         h.setLocalPosition({-10, 0, 0});
       }},
      {"placed in world space",
       [](test::TestGame&, Object& v, Object&) {
         v.setPosition({0, 1, 0});
       }},
      {"given another parent",
       [](test::TestGame& g, Object& v, Object&) {
         v.setParent(&g.object("Near", nullptr, {-10, 0, 0}));
       }},
      {"moved while switched off",
       [](test::TestGame& g, Object& v, Object&) {
         v.setActive(false);
         g.frame();
         v.setLocalPosition({0, 1, 0});
         g.frame();
         v.setActive(true);
       }},
      {"its holder moved while switched off",
       [](test::TestGame& g, Object&, Object& h) {
         h.setActive(false);
         h.setLocalPosition({-10, 0, 0});
         g.frame();
         h.setActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame game;
    Object& holder = game.object("Holder");
    Object& volume = game.object("Volume", &holder, {10, 1, 0});
    game.trigger(volume);
    int entered = 0;
    struct Counter : Script {
      int* n = nullptr;
      void onTriggerEnter(Collider&) override { ++*n; }
    };
    game.script<Counter>(volume, "Counter").n = &entered;
    game.player({0, 1, 0});
    game.frames(2);
    ASSERT_EQ(entered, 0);
    c.move(game, volume, holder);
    game.frame();
    EXPECT_EQ(entered, 1);
  }
}

// A shape moved and destroyed in one frame, and another built in its place before the next
// sync: the sync must neither reach the freed object nor miss the new shape.
TEST_F(Lifecycle, a_shape_moved_then_destroyed_leaves_nothing_behind_for_the_sync) {
  recorder(g.object("Listener"), "l");
  Object& gone = g.object("Gone", nullptr, {10, 1, 0});
  const int id = g.trigger(gone).physicsId;
  g.player({0, 1, 0});
  g.frame();
  gone.setLocalPosition({20, 1, 0});
  gone.destroy();
  g.frame();
  Object& next = g.object("Next", nullptr, {10, 1, 0});
  ASSERT_EQ(g.trigger(next).physicsId, id);
  recorder(next, "n");
  next.setLocalPosition({0, 1, 0});
  g.frame();
  EXPECT_EQ(countOf("n:enter Player"), 1);
}

}  // namespace
}  // namespace dh
