// The second night's kill, seen from the animators it drives: a scenario sees where Drubo ends
// up, but not the order in which the three "Attack" parameters were set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogue/ColliderTable2.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

// An animator that writes every parameter change into a shared record.
class RecordingAnimator final : public Animator {
 public:
  RecordingAnimator(std::string name, std::vector<std::string>& record)
      : name_(std::move(name)), record_(record) {}
  void setBool(std::string_view param, bool value) override {
    record_.push_back(name_ + "." + std::string(param) + (value ? "=true" : "=false"));
  }
  bool getBool(std::string_view) const override { return false; }
  void setSpeed(float) override {}
  float speed() const override { return 1; }

 private:
  std::string name_;
  std::vector<std::string>& record_;
};

struct SecondNightKill : ::testing::Test {
  TestGame t;
  engine::Object& deskObject = t.object("Desk", nullptr, {0, 1, 10});
  ColliderTable2& desk = t.script<ColliderTable2>(deskObject, "ColliderTable2");
  engine::Object& hitObject = t.object("Hit");
  engine::SoundSourceComponent& hit = t.sound(hitObject);
  engine::Object& player = t.player({0, 1, 0});
  std::vector<std::string> record;
  LifeToken life = std::make_shared<Lifetime>();
  RecordingAnimator knife{"knife", record}, material{"material", record}, drubo{"drubo", record};

  SecondNightKill() {
    t.trigger(deskObject);
    desk.Hit = hitObject.ref<SoundSource>(&hit);
    desk.KnifeAnimation = Ref<Animator>(&knife, life);
    desk.MaterialAnim = Ref<Animator>(&material, life);
    desk.DruboJump = Ref<Animator>(&drubo, life);
    t.frame();
    // The welcome is behind him and the knife in his hands.
    t.flags().ColliderTable2.speacked = true;
    t.flags().PickUpKnife.HasKnife = true;
    t.teleport(player, {0, 1, 10});
    t.frame();
  }
  void pressE() {
    t.press(Key::E);
    t.frame();
  }
};

TEST_F(SecondNightKill, sets_attack_on_the_knife_then_the_material_then_drubo_once) {
  pressE();
  t.frames(10);
  pressE();
  EXPECT_EQ(record, (std::vector<std::string>{"knife.Attack=true", "material.Attack=true",
                                              "drubo.Attack=true"}));
  EXPECT_EQ(t.count("log", "text", "YOU KILLD DRUBO"), 1);
  EXPECT_EQ(t.count("sound", "call", "play"), 1);
  EXPECT_TRUE(t.flags().ColliderTable2.DruboIsDead);
  EXPECT_TRUE(t.flags().Door1Manager2.DoorIsLocked);
  EXPECT_FALSE(t.flags().CharacterControler.StopW);
}

TEST_F(SecondNightKill, waits_while_the_desk_is_silenced_by_the_toilet) {
  t.flags().Bed2.NeedToGoToToilet = true;
  pressE();
  t.frames(5);
  EXPECT_TRUE(record.empty());
  EXPECT_FALSE(t.flags().ColliderTable2.DruboIsDead);
  EXPECT_FALSE(t.flags().CharacterControler.StopW);
}

}  // namespace
