// The three controller classes of door 1, the door at the foot of the stairs. They run the door
// frame and can hold a one-line subtitle that the player dismisses with Space. The second
// night's class speaks the player's own bathroom line when he tries the locked door while he
// still has to visit the bathroom: it unlocks the bathroom door and holds him still until he
// dismisses it, after which the toilet visit counts.
//
// Scene keys: Subtitle, DruboTextGB, PlayerTextGB, PlayerText, the door frame's keys,
// youCanSkip, SpamStoper2; operations YouCanSkip, YouCanNotSkip.
#pragma once

#include "doors/DoorFrame.h"

namespace dh::doors {

// What E at the locked door does while the class's HasWCReson is set.
enum class AtLockWithReason { Rattles, SaysBathroomLine, CountsToiletVisit };

// The rows are in DoorRows.h.
struct DoorOneRow {
  DoorRow door;
  BoolFlag hasWCReson;  // nullptr: the class has no such flag
  AtLockWithReason atLock;
  bool skipSendsToToilet;    // dismissing the line makes the toilet visit count
  bool clearsToiletOnStart;  // Bed2.NeedToGoToToilet starts false in this class's scenes
};

class DoorOne : public DoorFrame {
 public:
  explicit DoorOne(const DoorOneRow& row) : DoorFrame(row.door), row_(row) {}

  void describe(Wiring& w) override;
  void start() override;
  void update() override;

  void YouCanSkip() { youCanSkip = true; }
  void YouCanNotSkip() { youCanSkip = false; }

  Ref<SceneObject> Subtitle;
  Ref<SceneObject> DruboTextGB;
  Ref<SceneObject> PlayerTextGB;
  Ref<TextLabel> PlayerText;
  bool youCanSkip = false;
  int SpamStoper2 = 0;  // 0 no line, 1 line showing, 2 dismissed while still at the door

 protected:
  void lockedPress() override;
  void away() override;

 private:
  void showBathroomLine();
  bool hasWCReson() { return row_.hasWCReson && row_.hasWCReson(flags()); }

  const DoorOneRow& row_;
};

}  // namespace dh::doors
