// The scene's settings panel and the options screen show the same player settings: a scene
// Slider or Toggle whose "setting" names one of them is, in a window, a view of the player's
// own value rather than a control of its own. It shows that value on the options' scale and
// text, and moving it sets the player's value (kept across scenes and launches) without the
// scene's listeners hearing it: the scene's own handler set its neutral value when the panel
// started (the look factor 1, the scene's exposure), and the window applies the player's choice
// on top, as it does wherever no panel is shown. Headless, nothing here runs and the controls
// are the scene's, as designed.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Ref.h"
#include "frontend/ui/FrontendSettings.h"
#include "frontend/ui/UiLayout.h"

namespace dh::engine {
struct SliderComponent;
struct ToggleComponent;
}  // namespace dh::engine

namespace dh::frontend {

// The slider settings a scene control may show, with the options screen's range.
struct NumberSetting {
  const char* name;
  float FrontendSettings::*value;
  float lo, hi;
};
const NumberSetting* numberSetting(const std::string& name);
bool FrontendSettings::*flagSetting(const std::string& name);

// A slider setting as the options screen writes it ("100%", "60°").
std::string settingText(float FrontendSettings::*value, float x);

// What the player's pointer or focus does to a scene control: a bound one moves quietly (the
// window takes the move into the settings on its next sync), any other as the scene's own.
void moveSlider(engine::SliderComponent& s, float v);
void flipToggle(engine::ToggleComponent& t);

class SettingControls {
 public:
  // Once a frame, over the layout of what shows: takes the player's moves of bound controls
  // into `settings` and puts every bound control at its setting. True when a setting changed.
  bool sync(const UiLayout& layout, FrontendSettings& settings);

 private:
  struct Seen {
    std::weak_ptr<Lifetime> life;
    float value;
  };
  // What each bound control was last put at; a control first met is only put.
  std::map<const void*, Seen> seen_;
};

}  // namespace dh::frontend
