// Control listeners that a script attaches with `listen` end with the script.
#include <gtest/gtest.h>

#include <memory>

#include "core/Script.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

struct Listener final : Script {
  Ref<Toggle> toggle;
  Ref<Slider> slider;
  // Both results live outside the script, so they can still be read after it is destroyed.
  int* toggled = nullptr;
  float* slid = nullptr;

  // Runs in the first frame, so both references must be set before that.
  void start() override {
    listen(toggle, &Listener::Toggled);
    listen(slider, &Listener::Slid);
  }
  void Toggled(bool) { ++*toggled; }
  void Slid(float value) { *slid = value; }
};

// The controls sit on objects of their own, so they outlive the script's object.
struct Rig {
  // Declared first because the members below are built from it, and so destroyed last.
  TestGame t;
  engine::Object& toggleObject = t.object("Toggle");
  engine::ToggleComponent& toggle =
      *toggleObject.addComponent(std::make_unique<engine::ToggleComponent>());
  engine::Object& sliderObject = t.object("Slider");
  engine::SliderComponent& slider =
      *sliderObject.addComponent(std::make_unique<engine::SliderComponent>());
  engine::Object& scriptObject = t.object("Panel");
  Listener& script = t.script<Listener>(scriptObject, "Listener");
  int toggled = 0;
  // A value no test sends, which tells an untouched result from a delivered one.
  float slid = -1.0f;

  Rig() {
    // Widens the range so that the 40 used below lies within it.
    slider.maxValue = 100;
    script.toggle = toggleObject.ref<Toggle>(&toggle);
    script.slider = sliderObject.ref<Slider>(&slider);
    script.toggled = &toggled;
    script.slid = &slid;
    t.frame();
  }
};

TEST(Listen, a_listener_reaches_its_script_while_the_script_lives) {
  Rig r;
  // Flipping the current value makes it a real change whatever the toggle started with.
  r.toggle.setValue(!r.toggle.value());
  r.slider.setValue(40);
  EXPECT_EQ(r.toggled, 1);
  EXPECT_EQ(r.slid, 40.0f);
}

TEST(Listen, a_listener_of_a_destroyed_script_does_nothing) {
  Rig r;
  r.scriptObject.destroy();
  // Lets the destruction take effect before the controls change. Both controls still work, but
  // neither result may move.
  r.t.frame();
  r.toggle.setValue(!r.toggle.value());
  r.slider.setValue(40);
  EXPECT_EQ(r.toggled, 0);
  EXPECT_EQ(r.slid, -1.0f);
}

}  // namespace
