// The player's body in every scene where he walks: the walking axes through the character mover,
// Left Shift sprinting where it is allowed, slow zones, being held still, gravity, the measured
// speed and from it the footsteps and the camera's walking bob.
//
// The four bodies (CharacterControler, CharacterControlerB, CharacterControlerMID and the pursued
// CharacterControler2) do the same frame; each has its own flag group, which the scripts of its
// scene write, and a row in BodyRows.h for what it does differently.
//
// Scene keys: camAnimator, JumpScareLight (bodies with the light), groundCheck, groundDistance,
// groundMask, Gravity, controller, Speed, isGrounded, jumpHight, Walking, PlayWalkingSound,
// WalkingCLP and OpenTheMainDoorSound (bodies that have them), speedPerSec; operation BedSayOff.
#pragma once

#include <string>

#include "core/FlagAt.h"
#include "core/Script.h"
#include "core/Wired.h"

namespace dh {

// A number flag of the record, as a row holds it.
using FloatFlag = float& (*)(Flags&);

// What the body shows of its own JumpScare flag at the top of its frame.
enum class ScareMirror {
  CameraAndLight,  // the camera's "JumpScare" and the light's "LightF"
  CameraOnly,      // just the camera's "JumpScare"
  None,
};

// One gait's numbers: footstep pitch, camera bob speed (times CamM), walking speed factor.
struct Gait {
  float pitch;
  float bob;
  float speed;
};

inline constexpr Gait kWalkGait{0.9f, 0.7f, 1.0f};
inline constexpr Gait kSlowGait{0.7f, 0.5f, 0.5f};

// One body's flag group and what it does differently; the rows are in BodyRows.h.
struct BodyRow {
  BoolFlag ResetPlayerPos;  // set on scene start; null: the group has none and nothing is set
  FloatFlag speedM;
  FloatFlag CamM;
  BoolFlag CanS;
  BoolFlag Sprinting;
  BoolFlag SlowD;
  BoolFlag NormalWalking;
  BoolFlag StopW;
  BoolFlag JumpScare;
  BoolFlag SpawnSpamStoper;
  ScareMirror mirror = ScareMirror::CameraAndLight;
  bool hasDoorSound = true;         // OpenTheMainDoorSound, played on scene start
  bool hasWalkingClip = true;       // WalkingCLP (kept for the scene data only)
  bool releasesOnStart = true;      // StopW = false on scene start
  bool allowsSprintOnStart = true;  // CanS = true on scene start
  bool sprintNeedsCanS = true;
  Gait sprint{1.2f, 1.2f, 1.4f};
};

class PlayerBody : public Script {
 public:
  explicit PlayerBody(const BodyRow& row) : row_(row) {}

  Ref<Animator> camAnimator;
  Ref<Animator> JumpScareLight;
  Ref<SceneObject> groundCheck;
  float groundDistance = 0.4f;
  LayerMask groundMask;
  float Gravity = -10.0f;
  Ref<CharacterMover> controller;
  float Speed = 12.0f;
  bool isGrounded = false;
  float jumpHight = 3.0f;
  Ref<SoundSource> Walking;
  // Whether the footsteps should sound; the mute follows it at the start of the next frame.
  bool PlayWalkingSound = false;
  std::string WalkingCLP;
  float speedPerSec = 3.0f;
  Ref<SoundSource> OpenTheMainDoorSound;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;

  // Invoked from the scene data when the player has got up from the bed.
  void BedSayOff();

 protected:
  const BodyRow& row() const { return row_; }

 private:
  void setCam(const char* param, bool value) { setBool(camAnimator, param, value); }
  void mirrorJumpScare();
  void applyGait(const Gait& g);
  void walk();

  const BodyRow& row_;
  Vec3 velocity{0.0f, 0.0f, 0.0f};
  Vec3 oldPosition{0.0f, 0.0f, 0.0f};  // the origin in a scene's first frame, on purpose
};

}  // namespace dh
