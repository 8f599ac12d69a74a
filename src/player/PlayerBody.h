// The player's body in every scene where he walks: the walking axes through the character mover,
// Left Shift sprinting where it is allowed, slow zones, being held still, gravity, the measured
// speed and from it the footsteps and the camera's walking bob.
//
// The four bodies (CharacterControler, CharacterControlerB, CharacterControlerMID and the pursued
// CharacterControler2) do the same frame; each has its own flag group, which the scripts of its
// scene write, and a traits row for what it does differently.
//
// Scene keys: camAnimator, JumpScareLight (bodies with the light), groundCheck, groundDistance,
// groundMask, Gravity, controller, Speed, isGrounded, jumpHight, Walking, PlayWalkingSound,
// WalkingCLP and OpenTheMainDoorSound (bodies that have them), speedPerSec; operation BedSayOff.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include "core/Script.h"

namespace dh {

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

// The body of the first four nights; the other members say how they differ from it.
struct WalkerTraits {
  static constexpr ScareMirror mirror = ScareMirror::CameraAndLight;
  static constexpr bool hasDoorSound = true;         // OpenTheMainDoorSound, played on scene start
  static constexpr bool hasWalkingClip = true;       // WalkingCLP (kept for the scene data only)
  static constexpr bool marksResetPos = true;        // ResetPlayerPos = true on scene start
  static constexpr bool releasesOnStart = true;      // StopW = false on scene start
  static constexpr bool allowsSprintOnStart = true;  // CanS = true on scene start
  static constexpr bool sprintNeedsCanS = true;
  static constexpr Gait sprint{1.2f, 1.2f, 1.4f};
};

template <auto Body, class Traits>
class PlayerBody : public Script {
 public:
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

  void describe(Wiring& w) override {
    w.field("camAnimator", camAnimator);
    if constexpr (Traits::mirror == ScareMirror::CameraAndLight)
      w.field("JumpScareLight", JumpScareLight);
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
    if constexpr (Traits::hasWalkingClip) w.field("WalkingCLP", WalkingCLP);
    w.field("speedPerSec", speedPerSec);
    if constexpr (Traits::hasDoorSound) w.field("OpenTheMainDoorSound", OpenTheMainDoorSound);
    w.op("BedSayOff", &PlayerBody::BedSayOff);
  }

  void start() override {
    auto& f = body();
    if constexpr (Traits::marksResetPos) f.ResetPlayerPos = true;
    if constexpr (Traits::hasDoorSound)
      if (OpenTheMainDoorSound) OpenTheMainDoorSound->play();
    f.SpawnSpamStoper = false;
    f.speedM = 1.0f;
    if (Walking) Walking->setMute(true);
    f.CamM = 1.0f;
    f.NormalWalking = true;
    PlayWalkingSound = false;
    if constexpr (Traits::releasesOnStart) f.StopW = false;
    if constexpr (Traits::allowsSprintOnStart) f.CanS = true;
  }

  void update() override {
    mirrorJumpScare();
    walk();
  }

  // Invoked from the scene data when the player has got up from the bed.
  void BedSayOff() {
    flags().Level2.PlayerIsInLevel2 = false;
    flags().SceanManeger.BedSays = false;
  }

 protected:
  auto& body() const { return flags().*Body; }

 private:
  void setCam(const char* param, bool value) {
    if (camAnimator) camAnimator->setBool(param, value);
  }

  void mirrorJumpScare() {
    if constexpr (Traits::mirror == ScareMirror::CameraAndLight) {
      if (body().JumpScare) {
        setCam("JumpScare", true);
        if (JumpScareLight) JumpScareLight->setBool("LightF", true);
      } else {
        if (JumpScareLight) JumpScareLight->setBool("LightF", false);
        setCam("JumpScare", false);
      }
    } else if constexpr (Traits::mirror == ScareMirror::CameraOnly) {
      setCam("JumpScare", body().JumpScare);
    }
  }

  void applyGait(const Gait& g) {
    if (Walking) Walking->setPitch(g.pitch);
    if (camAnimator) camAnimator->setSpeed(body().CamM * g.bob);
    body().speedM = g.speed;
  }

  void walk() {
    auto& f = body();

    // Last frame's measurement decides this frame's mute, so the footsteps trail the walking
    // by one frame; the scene's sounds rely on that rhythm, keep it.
    if (Walking) Walking->setMute(!PlayWalkingSound);

    bool sprintAllowed = !Traits::sprintNeedsCanS || f.CanS;
    if (input().held(Key::LeftShift) && sprintAllowed) {
      f.Sprinting = true;
      f.NormalWalking = false;
    } else {
      f.NormalWalking = true;
      f.Sprinting = false;
    }

    // Slow comes last on purpose: a slow zone wins over sprinting.
    if (f.Sprinting && !f.StopW) applyGait(Traits::sprint);
    if (f.NormalWalking && !f.StopW) applyGait(kWalkGait);
    if (f.SlowD && !f.StopW) applyGait(kSlowGait);

    if (f.StopW) {
      if (Walking) Walking->setPitch(0.0f);
      if (camAnimator) camAnimator->setSpeed(1.0f);
      f.speedM = 0.0f;
      setCam("Iswalking", false);
    }

    if (groundCheck)
      isGrounded = game().checkSphere(groundCheck->position(), groundDistance, groundMask);
    if (isGrounded && velocity.y < 0.0f) velocity.y = -2.0f;

    float dt = deltaTime();
    SceneObject& self = object();
    // Not normalised: both axes at full deflection walk sqrt(2) times as fast, as always.
    Vec3 move =
        self.right() * input().axis("Horizontal") + self.forward() * input().axis("Vertical");
    if (controller) controller->move(move * Speed * dt * f.speedM);

    velocity.y += Gravity * dt;
    if (controller) controller->move(velocity * dt);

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

  // Distance over time, with a frame of no time spelled out rather than left to a division by
  // zero: standing still then is not a number, any movement an infinite speed.
  static float measuredSpeed(float distance, float dt) {
    if (dt > 0.0f) return distance / dt;
    return distance > 0.0f ? std::numeric_limits<float>::infinity()
                           : std::numeric_limits<float>::quiet_NaN();
  }

  Vec3 velocity{0.0f, 0.0f, 0.0f};
  Vec3 oldPosition{0.0f, 0.0f, 0.0f};  // the origin in a scene's first frame, on purpose
};

}  // namespace dh
