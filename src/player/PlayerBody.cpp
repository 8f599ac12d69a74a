#include "player/PlayerBody.h"

#include <cmath>
#include <limits>

namespace dh {

namespace {

// Distance over time, with a frame of no time spelled out rather than left to a division by
// zero: standing still then is not a number, any movement an infinite speed.
float measuredSpeed(float distance, float dt) {
  if (dt > 0.0f) return distance / dt;
  return distance > 0.0f ? std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

void PlayerBody::describe(Wiring& w) {
  w.field("camAnimator", camAnimator);
  if (row_.mirror == ScareMirror::CameraAndLight) w.field("JumpScareLight", JumpScareLight);
  w.field("groundCheck", groundCheck);
  w.field("groundDistance", groundDistance);
  w.field("groundMask", groundMask);
  w.field("Gravity", Gravity);
  w.field("controller", controller);
  w.field("Speed", Speed);
  w.field("isGrounded", isGrounded);
  w.field("jumpHight", jumpHight);
  w.field("Walking", Walking);
  w.field("PlayWalkingSound", PlayWalkingSound);
  if (row_.hasWalkingClip) w.field("WalkingCLP", WalkingCLP);
  w.field("speedPerSec", speedPerSec);
  if (row_.hasDoorSound) w.field("OpenTheMainDoorSound", OpenTheMainDoorSound);
  w.op("BedSayOff", &PlayerBody::BedSayOff);
}

void PlayerBody::start() {
  Flags& f = flags();
  if (row_.ResetPlayerPos) row_.ResetPlayerPos(f) = true;
  if (row_.hasDoorSound) play(OpenTheMainDoorSound);
  row_.SpawnSpamStoper(f) = false;
  row_.speedM(f) = 1.0f;
  setMute(Walking, true);
  row_.CamM(f) = 1.0f;
  row_.NormalWalking(f) = true;
  PlayWalkingSound = false;
  if (row_.releasesOnStart) row_.StopW(f) = false;
  if (row_.allowsSprintOnStart) row_.CanS(f) = true;
}

void PlayerBody::update() {
  mirrorJumpScare();
  walk();
}

void PlayerBody::BedSayOff() {
  flags().Level2.PlayerIsInLevel2 = false;
  flags().SceanManeger.BedSays = false;
}

void PlayerBody::mirrorJumpScare() {
  const bool scared = row_.JumpScare(flags());
  if (row_.mirror == ScareMirror::CameraAndLight) {
    if (scared) {
      setCam("JumpScare", true);
      setBool(JumpScareLight, "LightF", true);
    } else {
      setBool(JumpScareLight, "LightF", false);
      setCam("JumpScare", false);
    }
  } else if (row_.mirror == ScareMirror::CameraOnly) {
    setCam("JumpScare", scared);
  }
}

void PlayerBody::applyGait(const Gait& g) {
  setPitch(Walking, g.pitch);
  setSpeed(camAnimator, row_.CamM(flags()) * g.bob);
  row_.speedM(flags()) = g.speed;
}

void PlayerBody::walk() {
  Flags& f = flags();
  bool& Sprinting = row_.Sprinting(f);
  bool& NormalWalking = row_.NormalWalking(f);
  const bool& StopW = row_.StopW(f);

  // Last frame's measurement decides this frame's mute, so the footsteps trail the walking
  // by one frame; the scene's sounds rely on that rhythm, keep it.
  setMute(Walking, !PlayWalkingSound);

  bool sprintAllowed = !row_.sprintNeedsCanS || row_.CanS(f);
  if (input().held(Key::LeftShift) && sprintAllowed) {
    Sprinting = true;
    NormalWalking = false;
  } else {
    NormalWalking = true;
    Sprinting = false;
  }

  // Slow comes last on purpose: a slow zone wins over sprinting.
  if (Sprinting && !StopW) applyGait(row_.sprint);
  if (NormalWalking && !StopW) applyGait(kWalkGait);
  if (row_.SlowD(f) && !StopW) applyGait(kSlowGait);

  if (StopW) {
    setPitch(Walking, 0.0f);
    setSpeed(camAnimator, 1.0f);
    row_.speedM(f) = 0.0f;
    setCam("Iswalking", false);
  }

  if (groundCheck)
    isGrounded = game().checkSphere(groundCheck->position(), groundDistance, groundMask);
  if (isGrounded && velocity.y < 0.0f) velocity.y = -2.0f;

  float dt = deltaTime();
  SceneObject& self = object();
  // Not normalised: both axes at full deflection walk sqrt(2) times as fast, as always.
  Vec3 move = self.right() * input().axis("Horizontal") + self.forward() * input().axis("Vertical");
  moveBy(controller, move * Speed * dt * row_.speedM(f));

  velocity.y += Gravity * dt;
  moveBy(controller, velocity * dt);

  Vec3 now = self.position();
  speedPerSec = measuredSpeed(glm::distance(oldPosition, now), dt);
  oldPosition = now;
  // A NaN speed (a paused frame) fails the test and counts as standing still.
  if (speedPerSec > 1.0f) {
    PlayWalkingSound = true;
    setCam("Iswalking", true);
  } else {
    PlayWalkingSound = false;
    setCam("Iswalking", false);
  }
}

}  // namespace dh
