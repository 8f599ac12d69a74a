// The one table of every script class that scene files may name. --list-scripts and the scene
// loader both read it; nothing registers itself.
#include "game/registerScripts.h"

// ---- includes: player ----
#include "player/Bodies.h"
#include "player/MouseLook.h"
#include "player/SlowZoneRows.h"
// ---- includes: flow ----
#include "flow/AreaRows.h"
#include "flow/FrontEnd.h"
#include "flow/Music.h"
#include "flow/Pause.h"
#include "flow/ReturnRows.h"
// ---- includes: dialogue ----
#include "dialogue/ColliderTable.h"
#include "dialogue/ColliderTable2.h"
#include "dialogue/ColliderTable3.h"
#include "dialogue/ColliderTable4.h"
#include "dialogue/ColliderTableMIDnight3.h"
#include "dialogue/DruboCollider5.h"
#include "dialogue/TriggerEnter01.h"
// ---- includes: chores ----
#include "chores/BedFlagOwners.h"
#include "chores/BedRows.h"
#include "chores/Boxes.h"
#include "chores/Broom.h"
#include "chores/KeyInTheOpen.h"
#include "chores/Knife.h"
#include "chores/OnionHunt.h"
#include "chores/PictureFrame.h"
#include "chores/ToiletRows.h"
// ---- includes: doors ----
#include "doors/Doors.h"
// ---- includes: pursuer ----
#include "pursuer/CatcherRows.h"
#include "pursuer/DruboWalkForward.h"
#include "pursuer/Pursuer.h"
#include "pursuer/Scares.h"
// ---- includes: settings ----
#include "settings/Consent.h"
#include "settings/FrameRate.h"
#include "settings/Graphics.h"

namespace dh {

// Pairs each class with the string that scenes use for it. The compiler checks the type but not
// the string, so a misspelt name still builds. When a class is renamed, keep its string, because
// scene files hold it. A new script needs its header included above and a row here.
void registerScripts(ScriptRegistry& r) {
  (void)r;
  // ---- player ----
  r.add<CharacterControler>("CharacterControler");
  // Runs the same PlayerBody code as CharacterControler with another row. That row turns off the
  // door sound and the walking clip, so describe() wires neither OpenTheMainDoorSound nor
  // WalkingCLP for it.
  r.add<CharacterControlerB>("CharacterControlerB");
  // Its row has a null ResetPlayerPos, which start() checks before calling. start() also leaves
  // StopW alone here, so a flag that is already true keeps the walking speed factor at 0.
  r.add<CharacterControlerMID>("CharacterControlerMID");
  // A class of its own, not a bare row, because it overrides update() to add timers before the
  // shared frame. With the default Speed of 12, its sprint factor of 2.0 gives 24 units per second
  // on one full axis, against 16.8 for the 1.4 of the other bodies.
  r.add<CharacterControler2>("CharacterControler2");
  // Pitch is clamped after each step: with sensitivity 100, a frame of 0.02 s and a settings
  // factor of 0.5, the scale is 1, so an axis value of 3 at -88 degrees gives -91, held at -90.
  r.add<mouseLook>("mouseLook");
  r.add<SlowDown>("SlowDown");
  // While a body's SlowD flag is set, the speed factor is 0.5 even with Left Shift held: the
  // default Speed of 12 becomes 6 units per second.
  r.add<SlowDownMIDnight3>("SlowDownMIDnight3");
  r.add<Sleep>("Sleep");
  r.add<StandUpAnimation>("StandUpAnimation");
  // ---- flow ----
  r.add<Lobby>("Lobby");
  r.add<Lobby1>("Lobby1");
  // The flag group of the same name holds PlayerIsInLevel2, which PlayerBody::BedSayOff clears
  // together with SceanManeger's BedSays.
  r.add<Level2>("Level2");
  r.add<Level2MID>("Level2MID");
  r.add<SceanManeger>("SceanManeger");
  r.add<SceanManegerMIDnight3>("SceanManegerMIDnight3");
  r.add<Soundmanager>("Soundmanager");
  r.add<MenuMusic>("MenuMusic");
  r.add<FinishNightmare1>("FinishNightmare1");
  r.add<ExitAfterJumpscare>("ExitAfterJumpscare");
  r.add<ExitAfterJumpscare1>("ExitAfterJumpscare1");
  r.add<ExitHotel>("ExitHotel");
  r.add<EndingCard>("EndingCard");
  r.add<LogoToMenu>("LogoToMenu");
  r.add<MainMenuUi>("MainMenuUi");
  r.add<spaceToSkipFirstAnim>("spaceToSkipFirstAnim");
  r.add<Switchsceans>("Switchsceans");
  r.add<ContinueGame>("ContinueGame");
  r.add<ExitGame>("ExitGame");
  r.add<ExitGame1>("ExitGame1");
  r.add<pauseManager>("pauseManager");
  r.add<Confirmation>("Confirmation");
  // ---- dialogue ----
  r.add<ColliderTable>("ColliderTable");
  r.add<ColliderTable3>("ColliderTable3");
  r.add<ColliderTable4>("ColliderTable4");
  r.add<ColliderTableMIDnight3>("ColliderTableMIDnight3");
  r.add<ColliderTable2>("ColliderTable2");
  r.add<DruboCollider5>("DruboCollider5");
  r.add<TriggerEnter01>("TriggerEnter01");
  // ---- chores ----
  r.add<Bed>("Bed");
  r.add<Bed2>("Bed2");
  r.add<Bed4>("Bed4");
  r.add<BedCollider>("BedCollider");
  r.add<BedCollider2>("BedCollider2");
  r.add<BedCollider3>("BedCollider3");
  r.add<BedColliderMIDnight3>("BedColliderMIDnight3");
  r.add<Toilet>("Toilet");
  r.add<Toilet2>("Toilet2");
  r.add<Toilet3>("Toilet3");
  r.add<ShitSound>("ShitSound");
  r.add<BroomPickUpManager>("BroomPickUpManager");
  r.add<YouCanClean>("YouCanClean");
  r.add<PickUpKEy2>("PickUpKEy2");
  r.add<BoxTaskManager>("BoxTaskManager");
  r.add<putBoxDownManager>("putBoxDownManager");
  r.add<pictureFraim>("pictureFraim");
  r.add<PickUpKnife>("PickUpKnife");
  r.add<onionD>("onionD");
  r.add<OnionManager>("OnionManager");
  r.add<Timer>("Timer");
  // ---- doors ----
  r.add<doors::CheckIfCloseDoorCollider1>("CheckIfCloseDoorCollider1");
  // These classes live in the nested namespace doors, but their strings leave the prefix out, so
  // the names share one list with the other scripts and must differ from them too.
  r.add<doors::CheckIfCloseDoorCollider2>("CheckIfCloseDoorCollider2");
  r.add<doors::CheckIfCloseDoorCollider3>("CheckIfCloseDoorCollider3");
  r.add<doors::CheckIfCloseDoorCollider4>("CheckIfCloseDoorCollider4");
  r.add<doors::CheckIfCloseDoorCollider5>("CheckIfCloseDoorCollider5");
  r.add<doors::CheckIfCloseDoorCollider6>("CheckIfCloseDoorCollider6");
  r.add<doors::CheckIfCloseDoorCollider7>("CheckIfCloseDoorCollider7");
  r.add<doors::CheckIfCloseDoorColliderWC>("CheckIfCloseDoorColliderWC");
  r.add<doors::EnterCollider1>("EnterCollider1");
  r.add<doors::EnterCollider2>("EnterCollider2");
  r.add<doors::EnterCollider3>("EnterCollider3");
  r.add<doors::EnterCollider4>("EnterCollider4");
  r.add<doors::EnterCollider5>("EnterCollider5");
  r.add<doors::EnterCollider6>("EnterCollider6");
  r.add<doors::EnterCollider7>("EnterCollider7");
  r.add<doors::EnterColliderWC>("EnterColliderWC");
  // The numbering has gaps: Enter2Collider and Exit2Collider come only with 1 and 3, so there is
  // no row for a name such as Enter2Collider2.
  r.add<doors::Enter2Collider1>("Enter2Collider1");
  r.add<doors::Enter2Collider3>("Enter2Collider3");
  r.add<doors::ExitCollider1>("ExitCollider1");
  r.add<doors::ExitCollider2>("ExitCollider2");
  r.add<doors::ExitCollider3>("ExitCollider3");
  r.add<doors::ExitCollider4>("ExitCollider4");
  r.add<doors::ExitCollider5>("ExitCollider5");
  r.add<doors::ExitCollider6>("ExitCollider6");
  r.add<doors::ExitCollider7>("ExitCollider7");
  r.add<doors::ExitColliderWC>("ExitColliderWC");
  r.add<doors::Exit2Collider1>("Exit2Collider1");
  r.add<doors::Exit2Collider3>("Exit2Collider3");
  r.add<doors::Door1Manager>("Door1Manager");
  // Mind the place of the digit: Door1Manager2 and Door2Manager are separate classes with separate
  // strings.
  r.add<doors::Door1Manager2>("Door1Manager2");
  r.add<doors::Door1Manager3>("Door1Manager3");
  r.add<doors::Door2Manager>("Door2Manager");
  r.add<doors::Door3Manager>("Door3Manager");
  r.add<doors::Door3Manager2>("Door3Manager2");
  r.add<doors::Door4Manager>("Door4Manager");
  r.add<doors::Door5Manager>("Door5Manager");
  r.add<doors::Door6Manager>("Door6Manager");
  r.add<doors::Door7Manager>("Door7Manager");
  r.add<doors::DoorWCManager>("DoorWCManager");
  r.add<doors::JustLocked>("JustLocked");
  r.add<doors::LuckDoorCollider>("LuckDoorCollider");
  // ---- pursuer ----
  r.add<WTF>("WTF");
  r.add<gilich>("gilich");
  r.add<JumpScare>("JumpScare");
  r.add<GoParty>("GoParty");
  r.add<DruboWalkForward>("DruboWalkForward");
  r.add<enemyFollow>("enemyFollow");
  r.add<DruboCaches>("DruboCaches");
  r.add<IfDruboCatchsYou>("IfDruboCatchsYou");
  r.add<Drubo>("Drubo");
  // ---- settings ----
  r.add<GdprScript>("GdprScript");
  // The flag group of the same name holds MouseSens, which mouseLook multiplies into every turn;
  // at 0 the mouse moves neither the view nor the body.
  r.add<IntensityValue>("IntensityValue");
  r.add<QualityS>("QualityS");
  r.add<Settings>("Settings");
  r.add<FPSSHow>("FPSSHow");
}

}  // namespace dh
