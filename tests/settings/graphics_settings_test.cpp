// The settings panel: the look factor, exposure, the two effect switches and quality.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "settings/Graphics.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

// Moves sliders and switches of a settings panel in a headless game and checks what reaches the
// camera, the look-factor flag, the labels and the quality level. The panel fixture wires its
// script before any frame; the first frame starts the script, and from then on a changed control
// takes effect at once, with no further frame. Tests therefore run one frame before they move a
// control, except where the point is that earlier positions are not applied. Quality buttons and
// the second occlusion switch belong to separate scripts and build their own small scenes.
engine::SliderComponent& slider(engine::Object& o, float min, float max) {
  auto* s = o.addComponent(std::make_unique<engine::SliderComponent>());
  s->minValue = min;
  s->maxValue = max;
  return *s;
}

// The object owns the new component, so the returned reference is good only while the object keeps
// it.
engine::ToggleComponent& toggle(engine::Object& o) {
  return *o.addComponent(std::make_unique<engine::ToggleComponent>());
}

// A panel wired as the scenes wire it: the camera's post-processing, two sliders, two labels
// and two switches, each on its own object.
struct Panel {
  // Must stay the first member: members are initialised in declaration order, and the initialisers
  // below create their objects in this game.
  TestGame t;
  engine::Object& cameraObject = t.object("Camera");
  engine::Camera& camera = *cameraObject.addComponent(std::make_unique<engine::Camera>());
  engine::Object& exposureObject = t.object("Exposure");
  // The negative positions used by the exposure cases, down to -10, lie inside this range.
  engine::SliderComponent& exposure = slider(exposureObject, -20, 100);
  engine::Object& sensitivityObject = t.object("Sensitivity");
  engine::SliderComponent& sensitivity = slider(sensitivityObject, 0, 100);
  engine::Object& exposureTextObject = t.object("ExposureText");
  engine::Text& exposureText = t.label(exposureTextObject);
  engine::Object& sensitivityTextObject = t.object("SensitivityText");
  engine::Text& sensitivityText = t.label(sensitivityTextObject);
  engine::Object& occlusionObject = t.object("Occlusion");
  engine::ToggleComponent& occlusion = toggle(occlusionObject);
  engine::Object& blurObject = t.object("Blur");
  engine::ToggleComponent& blur = toggle(blurObject);
  engine::Object& panelObject = t.object("Panel");
  IntensityValue& script = t.script<IntensityValue>(panelObject, "IntensityValue");

  // References are set here, before a test can run a frame, because the script starts on the first
  // frame and needs them by then.
  Panel() {
    script.PPV = cameraObject.ref<PostProcess>(&camera);
    script._Slider = exposureObject.ref<Slider>(&exposure);
    script._Slider2 = sensitivityObject.ref<Slider>(&sensitivity);
    script.Text = exposureTextObject.ref<TextLabel>(&exposureText);
    script.Text2 = sensitivityTextObject.ref<TextLabel>(&sensitivityText);
    script._Toggle = occlusionObject.ref<Toggle>(&occlusion);
    script._Toggle2 = blurObject.ref<Toggle>(&blur);
  }
};

TEST(IntensityValue, start_sets_the_look_factor_to_one_and_applies_no_control_position) {
  Panel p;
  // Applied at start, these positions would give a look factor of 80 / 50 = 1.6 and an exposure of
  // 60 / 20 = 3. The flag and the camera get other values again, 0.3 and 0.25, so the test can
  // tell a reset from a value left alone: the flag must become 1 and the exposure must stay.
  p.sensitivity.setValue(80);
  p.exposure.setValue(60);
  p.t.flags().IntensityValue.MouseSens = 0.3f;
  p.camera.exposure = 0.25f;

  p.t.frame();

  EXPECT_EQ(p.t.flags().IntensityValue.MouseSens, 1.0f);
  EXPECT_EQ(p.camera.exposure, 0.25f);
  EXPECT_EQ(p.sensitivityText.text(), "");
}

TEST(IntensityValue, look_factor_is_zero_until_a_panel_has_started) {
  // No panel is built here, so the flag still has the value a new game gives it.
  TestGame t;
  EXPECT_EQ(t.flags().IntensityValue.MouseSens, 0.0f);
}

struct SliderCase {
  float value;
  float expected;  // look factor or post-exposure
  const char* label;
};

class Sensitivity : public ::testing::TestWithParam<SliderCase> {};

TEST_P(Sensitivity, slider_sets_the_look_factor_and_shows_its_own_value) {
  const SliderCase& c = GetParam();
  Panel p;
  // Starting the script sets the look factor to 1, so this frame has to come before the slider
  // moves.
  p.t.frame();
  p.sensitivity.setValue(c.value);
  EXPECT_FLOAT_EQ(p.t.flags().IntensityValue.MouseSens, c.expected);
  EXPECT_EQ(p.sensitivityText.text(), c.label);
  EXPECT_EQ(p.camera.exposure, 0.0f) << "the sensitivity slider leaves the exposure alone";
}

// The look factor is the slider value divided by 50, so 37.5 gives 0.75, while the label shows the
// slider value itself rounded to a whole number, here 38.
INSTANTIATE_TEST_SUITE_P(Values, Sensitivity,
                         ::testing::Values(SliderCase{100, 2.0f, "100"}, SliderCase{25, 0.5f, "25"},
                                           SliderCase{50, 1.0f, "50"},
                                           SliderCase{37.5f, 0.75f, "38"},
                                           SliderCase{12.4f, 0.248f, "12"}),
                         [](const auto& i) { return dh::test::caseNameOf("slider_at", i.param.value); });

class Exposure : public ::testing::TestWithParam<SliderCase> {};

TEST_P(Exposure, slider_sets_post_exposure_and_shows_its_own_value) {
  const SliderCase& c = GetParam();
  Panel p;
  p.t.frame();
  p.exposure.setValue(c.value);
  EXPECT_FLOAT_EQ(p.camera.exposure, c.expected);
  EXPECT_EQ(p.exposureText.text(), c.label);
  // Still the value set at start: moving the exposure slider must not touch the look factor.
  EXPECT_EQ(p.t.flags().IntensityValue.MouseSens, 1.0f);
}

// Post-exposure is the slider value divided by 20: -10 gives -0.5. The label rounds halves away
// from zero, which -2.5 shows by reading -3 where rounding to even would give -2.
INSTANTIATE_TEST_SUITE_P(Values, Exposure,
                         ::testing::Values(SliderCase{40, 2.0f, "40"},
                                           SliderCase{-10, -0.5f, "-10"},
                                           SliderCase{-2.5f, -0.125f, "-3"},
                                           // rounds to nothing: no "-0"
                                           SliderCase{-0.4f, -0.02f, "0"}),
                         [](const auto& i) { return dh::test::caseNameOf("slider_at", i.param.value); });

TEST(IntensityValue, each_switch_drives_its_own_effect) {
  Panel p;
  // Effects and switches all begin on, so each later setValue is a real change of its switch. The
  // checks after the first and last steps also look at the other effect, which would expose
  // crossed wiring.
  p.camera.motionBlurOn = true;
  p.camera.ambientOcclusionOn = true;
  p.blur.setValue(true);
  p.occlusion.setValue(true);
  p.t.frame();

  p.blur.setValue(false);
  EXPECT_FALSE(p.camera.motionBlurOn);
  EXPECT_TRUE(p.camera.ambientOcclusionOn);

  p.occlusion.setValue(false);
  EXPECT_FALSE(p.camera.ambientOcclusionOn);

  p.blur.setValue(true);
  EXPECT_TRUE(p.camera.motionBlurOn);
  EXPECT_FALSE(p.camera.ambientOcclusionOn);
}

TEST(IntensityValue, a_control_that_outlives_the_panel_script_calls_nothing) {
  Panel p;
  p.t.frame();
  p.panelObject.destroy();
  p.t.frame();
  // The slider sits on its own object and survives the panel. If the script still received the
  // change, the look factor would become 100 / 50 = 2 instead of staying at 1.
  p.sensitivity.setValue(100);
  p.blur.setValue(true);
  EXPECT_EQ(p.t.flags().IntensityValue.MouseSens, 1.0f);
  EXPECT_EQ(p.sensitivityText.text(), "");
}

TEST(QualityS, buttons_pick_the_low_and_high_levels) {
  TestGame t;
  auto& q = t.script<QualityS>(t.object("Quality"), "QualityS");
  t.frame();
  q.Low();
  EXPECT_EQ(t.game().qualityLevel(), 0);
  q.High();
  EXPECT_EQ(t.game().qualityLevel(), 1);
}

TEST(Settings, second_occlusion_switch_works_when_wired_and_is_harmless_when_not) {
  TestGame t;
  auto& cameraObject = t.object("Camera");
  auto& camera = *cameraObject.addComponent(std::make_unique<engine::Camera>());
  auto& switchObject = t.object("Switch");
  auto& sw = toggle(switchObject);
  auto& wired = t.script<Settings>(t.object("Wired"), "Settings");
  wired.PPV = cameraObject.ref<PostProcess>(&camera);
  wired._Toggle = switchObject.ref<Toggle>(&sw);
  auto& bare = t.script<Settings>(t.object("Bare"), "Settings");
  t.frame();

  sw.setValue(true);
  sw.setValue(false);
  EXPECT_FALSE(camera.ambientOcclusionOn);
  // Called directly, since this script has neither a switch nor a camera reference. The wired
  // camera was left with occlusion off, so a call that reached it would show as true.
  bare.AmbientOccOnOff(true);
  EXPECT_FALSE(camera.ambientOcclusionOn);
}

}  // namespace
