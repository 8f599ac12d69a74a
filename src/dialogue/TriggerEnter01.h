// The check-in called across the lobby: holding E at the hint plays a three-line exchange by
// itself in one label, each line with its speaker's name, and then switches DoorC on. It holds
// nobody still and takes no Space; destroying the hint makes it a once-a-scene event.
//
// Scene keys: txt, intrectUI, DoorC, ConUI; operations conversation, Sure, Thanks,
// FinishSpeach.
#pragma once

#include "core/Script.h"

namespace dh {

class TriggerEnter01 final : public Script {
 public:
  static constexpr double kLineSeconds = 4.0;    // the question, then Drubo's answer
  static constexpr double kThanksSeconds = 1.0;  // the short thanks before the panel closes

  Ref<TextLabel> txt;
  Ref<SceneObject> intrectUI;
  Ref<SceneObject> DoorC;
  Ref<SceneObject> ConUI;

  void describe(Wiring& w) override;
  void start() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void conversation();
  void Sure();
  void Thanks();
  void FinishSpeach();
};

}  // namespace dh
