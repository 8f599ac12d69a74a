// The bed that ends a night. E at the bed either refuses sleep with a line saying what is still
// to do (the player is held until Space dismisses it) or starts the sleep animation. Once the
// sleep marker is up, the bed either offers a Space skip into the next night or loads a
// nightmare at once.
//
// Scene keys: E_UiLocked, SleepS, Subtitle, PlayerTextGB, PlayerText, SpaceTextSkipSleep,
// BLABLABLA or BLABLABLA2, BlackImage (beds that black out), IsInside, IsDone, IntractedB,
// SleepingRN, canSkip; operations WakeUp or WakeUp2 (beds that wake), CanSkip (beds but the
// first).
#pragma once

#include <string_view>

#include "core/FlagAt.h"
#include "core/Script.h"

namespace dh {

// What a bed says when it refuses: `line`, unless `choose` holds, then `chosenLine`.
struct BedRefusal {
  std::string_view line;
  bool logsLine = false;  // `line` also goes to the log
  BoolFlag choose = nullptr;
  std::string_view chosenLine = {};
  BoolFlag raise = nullptr;  // a flag the refusal sets
};

// A bed that goes straight into a nightmare once the player is asleep.
struct BedNightmare {
  std::string_view scene;
  bool releasesPlayer = false;
  bool adBeforeLoad = true;
  double canSkipAfter = 0.0;  // a delayed CanSkip; 0 for none
};

// What sets one night's bed apart; the rows are in BedRows.h.
struct BedRow {
  BoolFlag canSleep;
  BoolFlag stopW;  // the StopW of the night's body
  bool setsBedSays = false;
  BedRefusal refusal;
  // Null: asleep, the bed offers the Space skip every frame instead.
  const BedNightmare* nightmare = nullptr;
  bool spaceSkips = false;
  std::string_view wakeScene = {};  // where the wake-up leads
  bool hasBlackImage = false;
  bool usesBLABLABLA2 = true;
  const char* wakeOp = nullptr;  // the name scene data calls the wake-up by (null: none)
  bool offersCanSkipOp = true;   // CanSkip may be called from scene data
};

class BedFrame : public Script {
 public:
  Ref<Animator> E_UiLocked;
  Ref<Animator> SleepS;
  Ref<SceneObject> Subtitle;
  Ref<SceneObject> PlayerTextGB;
  Ref<TextLabel> PlayerText;
  Ref<SceneObject> SpaceTextSkipSleep;
  Ref<SceneObject> BLABLABLA;
  Ref<SceneObject> BLABLABLA2;
  Ref<SceneObject> BlackImage;
  bool IsInside = false;
  bool IsDone = false;
  bool IntractedB = false;
  bool SleepingRN = false;
  bool canSkip = false;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // Runs every frame while an interaction is under way: sleep once, or the refusal line.
  void Intracted();
  // Offers the skip and its hint; from scene data (and the second night's delayed call).
  void CanSkip();
  // Interstitial, the next night, then the player is free again; from scene data under the
  // row's wakeOp name, and from the Space skip.
  void wake();

 protected:
  explicit BedFrame(const BedRow& row) : row_(row) {}

 private:
  Ref<SceneObject>& shownWithHint() { return row_.usesBLABLABLA2 ? BLABLABLA2 : BLABLABLA; }
  void sleepMarkerUp();
  void refuse();
  void setPrompt(bool shown);

  const BedRow& row_;
  bool SpamS = false;   // sleep has started; the interaction never runs again
  bool SpamS2 = false;  // the wake-up or the nightmare has been set off
};

}  // namespace dh
