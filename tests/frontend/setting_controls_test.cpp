// The settings panel of a scene and the options screen are one set of the player's settings in
// a window: a panel's slider shows the player's value on the options' scale, moving it sets that
// value (the scene's own handler does not hear it, so nothing is applied twice), and the next
// panel, in another scene, starts where he left it.
#include <gtest/gtest.h>

#include "engine/Builtins.h"
#include "frontend/ui/SettingControls.h"
#include "frontend/ui/UiFocus.h"
#include "frontend/ui/UiLayout.h"
#include "frontend/ui/UiPointer.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

using engine::SliderComponent;
using engine::ToggleComponent;
using engine::UiRect;

// A panel as the scenes have it: the design's sensitivity slider (50 of 5..100 is the factor
// 1), its motion blur switch, and a slider of the scene's own.
struct Panel {
  test::TestGame& tg;
  SliderComponent* sensitivity;
  ToggleComponent* blur;
  SliderComponent* own;
  int heard = 0;  // the scene's listeners' calls

  explicit Panel(test::TestGame& t, const std::string& name) : tg(t) {
    sensitivity = add<SliderComponent>(name + "Sensitivity", 100);
    sensitivity->minValue = 5;
    sensitivity->maxValue = 100;
    sensitivity->setValue(50);
    sensitivity->setting = "lookSensitivity";
    blur = add<ToggleComponent>(name + "Blur", 250);
    blur->setValue(true);
    blur->setting = "motionBlur";
    own = add<SliderComponent>(name + "Own", 400);
    sensitivity->addListener([this](float) { ++heard; });
    blur->addListener([this](bool) { ++heard; });
    own->addListener([this](float) { ++heard; });
  }
  template <class C>
  C* add(const std::string& name, float cy) {
    auto* c = tg.object(name).addComponent(std::make_unique<C>());
    c->rect = UiRect{{0, 0}, {0.5f, 0.5f}, {640, cy}, {400, 100}, false};
    return c;
  }
};

TEST(SettingControls, a_panel_shows_and_sets_the_players_value_and_its_handler_never_hears) {
  test::TestGame tg;
  FrontendSettings settings;
  settings.lookSensitivity = 3.0f;  // the top of the options' range
  settings.motionBlur = false;
  Panel panel(tg, "A");
  SettingControls controls;
  UiLayout layout = UiLayout::build(tg.world(), 1280, 720);

  EXPECT_FALSE(controls.sync(layout, settings));
  EXPECT_FLOAT_EQ(panel.sensitivity->value(), 100.0f);
  EXPECT_FALSE(panel.blur->value());
  EXPECT_EQ(settingText(&FrontendSettings::lookSensitivity, settings.lookSensitivity), "300%");

  // The player drags the slider to its start and switches the blur back on, by pointer and
  // by the focus: the settings take it, the scene's listeners hear nothing.
  UiPointer pointer;
  pointer.setLayout(&layout);
  const UiBox box = layout.nodes()[0].box;
  pointer.down(UiPointer::kMouse, {box.x, box.y + box.h / 2});
  pointer.up(UiPointer::kMouse, {box.x, box.y + box.h / 2});
  UiFocus focus;
  focus.setLayout(&layout);
  focus.navigate(NavDir::Down);
  focus.navigate(NavDir::Down);
  focus.activate();
  EXPECT_TRUE(controls.sync(layout, settings));
  EXPECT_FLOAT_EQ(settings.lookSensitivity, kMinLookSensitivity);
  EXPECT_TRUE(settings.motionBlur);
  EXPECT_EQ(panel.heard, 0);

  // A control of the scene's own is still the scene's.
  moveSlider(*panel.own, 0.5f);
  EXPECT_EQ(panel.heard, 1);

  // The next scene's panel starts at what he set.
  test::TestGame next;
  Panel later(next, "B");
  UiLayout nextLayout = UiLayout::build(next.world(), 1280, 720);
  controls.sync(nextLayout, settings);
  EXPECT_FLOAT_EQ(later.sensitivity->value(), 5.0f);
  EXPECT_TRUE(later.blur->value());
  EXPECT_EQ(later.heard, 0);
}

}  // namespace
}  // namespace dh::frontend
