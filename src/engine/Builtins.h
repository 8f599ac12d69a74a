// The engine's built-in components: what scene files attach to objects besides scripts, and
// what the front end reads to draw and sound the scene.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/Components.h"
#include "engine/FieldVisitor.h"
#include "engine/Object.h"

namespace dh::engine {

enum class Primitive {
  Box,
  Plane,
  Sphere,
  Cylinder,
  Capsule,
  Quad,
  Rounded,
  Lathe,
  Extrude,
  Tube,
  Label
};

// The most points a kit shape's profile, outline or path may have, and how far from the
// object's origin they may lie (in its own units, before its scale).
inline constexpr size_t kMostKitPoints = 64;
inline constexpr float kKitPointBound = 100.0f;
inline constexpr size_t kMostLabelBytes = 32;

// Drawn geometry. The primitive is a unit shape (1 m box, 1 m plane, 1 m diameter sphere...)
// sized by the object's scale, or a shape of the kit, built by the renderer from the fields
// below (the engine only carries them; a headless game never builds a triangle):
// - rounded: the unit box with its edges rounded by `bevel` metres (of the scaled box, so a
//   long thin rail and a wide panel get the same round edge);
// - lathe: `profile` ([radius, height] from bottom to top) turned about y in `sides` steps;
//   an end off the axis is closed with a flat disc;
// - extrude: the `outline` ([x, y], either way round) as a slab from z -0.5 to 0.5;
// - tube: a round tube of `radius` and `sides` along `path` ([x, y, z]), closed at both ends;
// - label: `text` on a flat face towards -z (like a quad), a line 1 unit tall, centred.
// `material` names the surface in the renderer's material library (data/materials.json); the
// engine only carries the name. Without one the mesh is drawn in its flat colour.
struct MeshRenderer final : Component {
  static constexpr const char* kType = "Mesh";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.choice("primitive", primitive,
             {"box", "plane", "sphere", "cylinder", "capsule", "quad", "rounded", "lathe",
              "extrude", "tube", "label"});
    v.field("color", color);
    v.field("emissive", emissive);
    v.field("material", material);
    v.field("bevel", bevel, 0.0f, 0.5f);
    v.field("sides", sides, 3, 48);
    v.field("radius", radius, 0.001f, 10.0f);
    v.points("profile", profile, 2, 2, kMostKitPoints, kKitPointBound);
    v.points("outline", outline, 2, 3, kMostKitPoints, kKitPointBound);
    v.points("path", path, 3, 2, kMostKitPoints, kKitPointBound);
    v.field("text", text, kMostLabelBytes);
  }
  bool isKitShape() const { return primitive >= Primitive::Rounded; }
  Primitive primitive = Primitive::Box;
  std::string material;
  Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  float emissive = 0.0f;  // 0 lit by the scene, 1 full self-lit
  float bevel = 0.02f;    // rounded: metres
  int sides = 16;         // lathe, tube
  float radius = 0.05f;   // tube
  // Left out, each is the unit shape's own: the profile of the unit cylinder, the outline of
  // the unit square, a path 1 m up the y axis.
  std::vector<Vec3> profile, outline, path;
  std::string text;  // label
};

// Rain as one drawn thing: `columns` columns of `drops` drops each, the first drop of each
// column at a seeded spot of the box from `areaMin` to `areaMax` (local to the object), the rest
// stacked `spacing` apart above it. The object's own animation makes it fall; moving it down by
// `spacing` and back is seamless. Each drop is a box of `dropSize`.
struct RainComponent final : Component {
  static constexpr const char* kType = "Rain";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("columns", columns);
    v.field("drops", drops);
    v.field("spacing", spacing);
    v.field("areaMin", areaMin);
    v.field("areaMax", areaMax);
    v.field("dropSize", dropSize);
    v.field("color", color);
    v.field("emissive", emissive);
    v.field("seed", seed);
  }
  // Counted in 64 bits: columns × drops overflows an int long before a scene's cap refuses it,
  // and a script may change either. Never more than an int holds.
  int count() const {
    const long long n = static_cast<long long>(std::max(0, columns)) * std::max(0, drops);
    return static_cast<int>(std::min<long long>(n, std::numeric_limits<int>::max()));
  }
  // Drop `i` (column i / drops, i % drops up it), in the object's space; the same every frame.
  Vec3 dropPosition(int i) const {
    const int perColumn = std::max(1, drops);
    const unsigned column = static_cast<unsigned>(i / perColumn);
    auto unit = [&](unsigned axis) {
      unsigned h = (column * 3u + axis) * 0x9E3779B1u + static_cast<unsigned>(seed) * 0x85EBCA77u;
      h ^= h >> 15;
      h *= 0x2C1B3C6Du;
      h ^= h >> 12;
      h *= 0x297A2D39u;
      h ^= h >> 15;
      return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
    };
    const Vec3 at = areaMin + (areaMax - areaMin) * Vec3(unit(0), unit(1), unit(2));
    return at + Vec3(0, spacing * static_cast<float>(i % perColumn), 0);
  }
  int columns = 0;
  int drops = 1;
  float spacing = 6.0f;  // metres between drops of a column
  Vec3 areaMin{0, 0, 0}, areaMax{0, 0, 0};
  Vec3 dropSize{0.012f, 0.45f, 0.012f};
  Vec4 color{0.7f, 0.75f, 0.85f, 0.35f};
  float emissive = 0.25f;
  int seed = 1;
};

// The player's capsule radius: how far outside a volume his centre may stand and touch it.
inline constexpr float kPlayerReach = 0.4f;

enum class LightKind { Point, Spot, Directional };

struct Light final : Component {
  static constexpr const char* kType = "Light";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.choice("kind", kind, {"point", "spot", "directional"});
    v.field("color", color);
    v.field("intensity", intensity);
    v.field("range", range);
    v.field("spotAngle", spotAngle);
  }
  LightKind kind = LightKind::Point;
  Vec3 color{1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 45.0f;  // full cone angle, degrees; spot lights shine along +z
};

struct Camera final : Component, PostProcess {
  static constexpr const char* kType = "Camera";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("fieldOfView", fieldOfView);
    v.field("near", nearPlane);
    v.field("far", farPlane);
    v.field("clearColor", clearColor);
    v.field("motionBlur", motionBlurOn);
    v.field("ambientOcclusion", ambientOcclusionOn);
    v.field("postExposure", exposure);
  }
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.05f;
  float farPlane = 200.0f;
  Vec3 clearColor{0.02f, 0.02f, 0.03f};
  bool motionBlurOn = true;
  bool ambientOcclusionOn = true;
  float exposure = 0.0f;  // post-exposure in stops

  void setMotionBlur(bool on) override { motionBlurOn = on; }
  void setAmbientOcclusion(bool on) override { ambientOcclusionOn = on; }
  void setPostExposure(float e) override { exposure = e; }
  bool motionBlur() const override { return motionBlurOn; }
  bool ambientOcclusion() const override { return ambientOcclusionOn; }
  float postExposure() const override { return exposure; }
};

enum class ShapeKind { Box, Sphere, Capsule };

// A collision shape: solid (blocks the mover, counts for the ground probe) or a trigger volume.
struct ColliderComponent final : Component, Collider {
  static constexpr const char* kType = "Collider";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.choice("shape", shape, {"box", "sphere", "capsule"});
    v.field("size", size);
    v.field("center", center);
    v.field("radius", radius);
    v.field("height", height);
    v.field("trigger", isTrigger);
    v.field("walkable", walkable);
    v.field("pushes", pushes);
  }
  SceneObject& object() override { return owner(); }
  void onActiveChanged(bool active) override;
  ShapeKind shape = ShapeKind::Box;
  Vec3 size{1, 1, 1};    // box: full extents before the object's scale
  Vec3 center{0, 0, 0};  // local offset
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule, along local y, caps included
  // Whether `p` lies in the shape's bounding box on `owner`, grown by `reach` metres: a
  // player's centre within his capsule's radius of a trigger's box touches it.
  bool contains(const Object& owner, Vec3 p, float reach) const;
  bool isTrigger = false;
  bool walkable = false;  // floors the navigation mesh is built from
  // A solid that shoves character movers out of its way when it moves (a door's leaf swinging
  // at a player who stands in its path), instead of passing through them.
  bool pushes = false;
  int physicsId = -1;  // the physics world's handle
};

// A capsule moved with collide-and-slide; the object's position is its centre. The capsule is
// also the object's solid collider for trigger volumes.
struct CharacterMoverComponent final : Component, CharacterMover, Collider {
  static constexpr const char* kType = "CharacterMover";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("radius", radius);
    v.field("height", height);
    v.field("skin", skin);
    v.field("stepOffset", stepOffset);
    v.field("slopeLimit", slopeLimit);
  }
  void move(Vec3 displacement) override;
  SceneObject& object() override { return owner(); }
  void onActiveChanged(bool active) override;
  float radius = 0.4f;
  float height = 1.8f;
  float skin = 0.02f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  int physicsId = -1;
};

struct NavAgentComponent final : Component, NavAgent {
  static constexpr const char* kType = "NavAgent";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("speed", speed);
    v.field("acceleration", acceleration);
    v.field("angularSpeed", angularSpeed);
    v.field("stoppingDistance", stoppingDistance);
    v.field("radius", radius);
    v.field("height", height);
  }
  void setDestination(Vec3 p) override {
    destination = p;
    hasDestination = true;
  }
  float speed = 3.5f, acceleration = 8.0f, angularSpeed = 120.0f, stoppingDistance = 0.0f;
  float radius = 0.5f, height = 2.0f;
  Vec3 destination{0, 0, 0};
  bool hasDestination = false;
};

// ---- sound ----

struct SoundSourceComponent final : Component, SoundSource {
  static constexpr const char* kType = "SoundSource";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("clip", clip);
    v.field("volume", volume);
    v.field("loop", loop);
    v.field("playOnLoad", playOnLoad);
    v.field("spatial", spatial);
    v.field("music", music);
    v.field("line", line);
    v.field("steps", steps);
    v.field("pace", pace, 0.0f, 100.0f);
    bool mute = mute_;
    v.field("mute", mute);
    if (mute != mute_) setMute(mute);
  }
  void play() override;
  void setMute(bool m) override;
  bool muted() const override { return mute_; }
  void setPitch(float p) override;
  float pitch() const override { return pitch_; }
  void onSceneReady() override;
  void onActiveChanged(bool active) override;
  // Stops a voice source when its line leaves the screen (scripts never stop sounds).
  void stop();
  // The clip the front end plays now: a steps source's clip for its surface.
  std::string playedClip() const { return steps && !surface.empty() ? clip + "-" + surface : clip; }

  std::string clip;  // a name in the procedural sound bank
  // Footsteps nobody times (a pursuer's): metres a second the clip keeps pace with at pitch 1.
  // Above 0, the engine sets the pitch from how fast the object moves, holding it while it
  // stands.
  float pace = 0.0f;
  // A voice source: it speaks this line (a line's text, as it shows) whenever the line comes on
  // screen and falls silent when it goes; `clip` is then unused.
  std::string line;
  // Footsteps: the clip sounds as `clip` + "-" + the surface under the source (see SoundArea),
  // plain `clip` where no area names one.
  bool steps = false;
  std::string surface;  // the surface under a steps source, kept by the engine each frame
  float volume = 1.0f;
  bool loop = false;
  bool playOnLoad = false;
  bool spatial = true;
  bool music = false;  // mixed with the music volume rather than effects
  // Bumped on every play(); the audio back end restarts the voice when it changes.
  unsigned playSerial = 0;
  bool playing = false;

 private:
  bool mute_ = false;
  float pitch_ = 1.0f;
};

// ---- animation ----

struct UiElement;

// One tweened or waved property of an object below the animator (or the animator's own).
struct AnimTrack {
  std::string target;  // path below the animator's object; empty = the object itself
  Object* targetObject = nullptr;
  // "position", "rotation" (Euler degrees), "scale", "color" (Mesh/Image/Text colour, Vec4),
  // "alpha", "intensity" (Light), "active" (0/1), "bob" (position offset wave),
  // "flicker" (light intensity noise)
  std::string property;
  std::vector<float> from, to;  // empty `from`: the value when the state is entered
  float start = 0.0f, duration = 1.0f;
  float amplitude = 0.0f, frequency = 1.0f;  // waves
  Vec3 axis{0, 1, 0};                        // bob direction
  std::vector<float> startValue;             // captured on entry
  int propertyCode = -1;                     // `property` as the animator reads it; -1 unread

  // Kept by the animator from frame to frame. A door held open writes the same angles every
  // frame, and turning them into a rotation costs more than the rest of its track.
  Vec3 lastAngles{0.0f};
  Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasLastRotation = false;
  // The components a colour or intensity goes to, looked up again whenever the target's
  // components are not the ones counted when they were found.
  size_t foundAmong = SIZE_MAX;
  MeshRenderer* mesh = nullptr;
  Light* light = nullptr;
  std::vector<UiElement*> ui;
  // With flashing reduced, what a brightness track last wrote: it moves toward the clip's
  // value at a gentle pace instead of jumping.
  std::array<float, 4> eased{};
  bool hasEased = false;
};

// How the player wants the picture to move. The animators read it for what they draw only
// (lights, colours, the camera's sway), never for anything the story reads, so flags, timings
// and events are the same whatever it says.
struct Presentation {
  // Flickers become slow swells and flashes fades: no brightness a track writes steps up and
  // down more than three times in a second.
  bool reduceFlashing = false;
  // The camera's bob and sway; off, a camera stays where the body carries it.
  bool cameraMotion = true;
};

struct AnimEvent {
  float time = 0.0f;
  std::string target;     // object path below the animator; empty = the animator's own
  std::string className;  // "Sleep" of "Sleep.sleep"
  std::string operation;  // "sleep"
  Script* script = nullptr;
  Operation op = nullptr;
  std::weak_ptr<Lifetime> life;  // of the object carrying `script`
};

// A clip chosen while all its conditions hold; the first state (in file order) whose
// conditions hold is current. A state with no conditions is the default.
struct AnimState {
  std::string name;
  std::map<std::string, bool> conditions;
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

struct AnimatorComponent final : Component, Animator {
  static constexpr const char* kType = "Animator";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("speed", speed_);
    v.field("unscaledTime", unscaledTime);
    // The loader turns params and states into clips once references can be resolved.
    v.json("params");
    v.json("states");
  }
  void setBool(std::string_view param, bool value) override;
  bool getBool(std::string_view param) const override;
  void setSpeed(float s) override { speed_ = s; }
  float speed() const override { return speed_; }
  // Advances the current clip by dt × speed, applies its tracks, fires events it passed.
  void advance(float dt, const Presentation& presentation = {});

  std::map<std::string, bool, std::less<>> params;
  std::vector<AnimState> states;
  bool unscaledTime = false;  // runs on real time, so it plays while the game is paused
  int current = -1;
  float clipTime = 0.0f;

 private:
  void enter(int state);
  int choose();
  float speed_ = 1.0f;
  // The state chosen last, and the params it was chosen from (bumped by every change).
  unsigned paramsSerial_ = 1, chosenSerial_ = 0;
  size_t chosenParamCount_ = 0;
  int chosen_ = -1;
};

// ---- user interface ----

// Layout in a 1280×720 reference canvas scaled to the window: the element's anchor is a point
// of its parent's rectangle (0..1), its offset and size are reference pixels, the pivot is the
// point of the element placed at the anchor.
struct UiRect {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 40};
  bool stretch = false;  // fill the parent's rectangle (offset and size ignored)
};

struct UiElement : Component {
  void describe(FieldVisitor& v) override {
    v.field("anchor", rect.anchor);
    v.field("pivot", rect.pivot);
    v.field("offset", rect.offset);
    v.field("size", rect.size);
    v.field("stretch", rect.stretch);
    v.field("color", color);
  }
  UiRect rect;
  Vec4 color{1, 1, 1, 1};
};

struct Panel final : UiElement {
  static constexpr const char* kType = "Panel";
  const char* typeName() const override { return kType; }
};

struct Image final : UiElement {
  static constexpr const char* kType = "Image";
  const char* typeName() const override { return kType; }
};

enum class TextAlign { Left, Center, Right };

struct Text final : UiElement, TextLabel {
  static constexpr const char* kType = "Text";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    UiElement::describe(v);
    v.field("text", text_);
    v.field("fontSize", fontSize);
    v.choice("align", align, {"left", "center", "right"});
    v.field("box", box);
  }
  void setText(std::string_view t) override { text_ = std::string(t); }
  const std::string& text() const override { return text_; }
  float fontSize = 28.0f;  // reference pixels
  TextAlign align = TextAlign::Center;
  bool box = false;  // a dark backing box (subtitles)

 private:
  std::string text_;
};

// A clickable control that calls "Class.Operation" on a script of the scene.
struct Button final : UiElement {
  static constexpr const char* kType = "Button";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    UiElement::describe(v);
    v.field("label", label);
    v.field("call", call);
    v.field("target", target);
    v.field("quality", quality);
  }
  void click();
  std::string label;
  // A quality button: drawn as selected while the game's quality level is this one (-1: none).
  int quality = -1;
  std::string call;    // "Class.Operation"
  std::string target;  // object path from the scene root carrying the script
  Script* script = nullptr;
  Operation op = nullptr;
  std::weak_ptr<Lifetime> life;
};

struct ToggleComponent final : UiElement, Toggle {
  static constexpr const char* kType = "Toggle";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    UiElement::describe(v);
    v.field("label", label);
    bool on = value_;
    v.field("value", on);
    setValue(on);
    v.field("setting", setting);
  }
  bool value() const override { return value_; }
  void setValue(bool v) override;
  // Moves it without telling the listeners (the window showing the player's own setting).
  void setValueQuietly(bool v) { value_ = v; }
  void addListener(std::function<void(bool)> l) override { listeners_.push_back(std::move(l)); }
  std::string label;
  // The player's own setting this control shows in a window, kept across scenes and launches
  // (motionBlur, ambientOcclusion); empty: the scene's alone.
  std::string setting;

 private:
  bool value_ = false;
  std::vector<std::function<void(bool)>> listeners_;
};

struct SliderComponent final : UiElement, Slider {
  static constexpr const char* kType = "Slider";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    UiElement::describe(v);
    v.field("label", label);
    v.field("min", minValue);
    v.field("max", maxValue);
    float at = value_;
    v.field("value", at);
    setValue(at);
    v.field("setting", setting);
  }
  float value() const override { return value_; }
  void setValue(float v) override;
  // Moves it without telling the listeners (the window showing the player's own setting).
  void setValueQuietly(float v);
  void addListener(std::function<void(float)> l) override { listeners_.push_back(std::move(l)); }
  std::string label;
  float minValue = 0.0f, maxValue = 1.0f;
  // The player's own setting this control shows in a window, on the options' scale and kept
  // across scenes and launches (brightness, lookSensitivity); empty: the scene's alone.
  std::string setting;

 private:
  float value_ = 0.0f;
  std::vector<std::function<void(float)>> listeners_;
};

// ---- roles ----

// What the window must know of an object, said by the scene rather than by the object's name or
// scripts. A role has no fields.

// While an object with this role is active, leaving the window pauses the game.
struct PauseScreenRole final : Component {
  static constexpr const char* kType = "PauseScreen";
  const char* typeName() const override { return kType; }
};

// The pause screen's menu: while it shows, the player has paused the game. A clock held at 0 by
// anything else (a title card, a scare) is no pause of his.
struct PauseMenuRole final : Component {
  static constexpr const char* kType = "PauseMenu";
  const char* typeName() const override { return kType; }
};

// Every text at or below this object is a subtitle line and gets a backing box.
struct SubtitleRole final : Component {
  static constexpr const char* kType = "Subtitle";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override { v.field("next", next); }
  // The action a line shown here waits for ("next"): its key is shown small beside the line.
  // Empty: the lines go by themselves.
  std::string next;
};

// Where the on-screen touch controls belong: they show while this object is active, and what
// the scene keeps below it is not drawn as UI.
struct TouchControlsRole final : Component {
  static constexpr const char* kType = "TouchControls";
  const char* typeName() const override { return kType; }
};

// The interaction prompt: the text at or below this object shows what E does at the volume the
// player stands in and faces, and nothing while he faces none.
struct PromptRole final : Component {
  static constexpr const char* kType = "Prompt";
  const char* typeName() const override { return kType; }
};

// On an interaction volume (a trigger collider on the same object): what E does there, for the
// prompt. The prompt shows it while the player stands in the volume and faces `target` (a point
// in the object's own space) within `facing` degrees either side; while the game-state flag
// named by `lockedFlag` ("Class.Flag") reads true, or always with `locked`, it says "Locked".
struct InteractionRole final : Component {
  static constexpr const char* kType = "Interaction";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("action", action);
    v.field("locked", locked);
    v.field("lockedFlag", lockedFlag);
    v.field("target", target);
    v.field("facing", facing);
  }
  std::string action = "Use";
  bool locked = false;
  std::string lockedFlag;
  Vec3 target{0, 0, 0};
  float facing = 60.0f;
};

// Where an action waits for a key held down (the check-in, a box, the cleaning, the sleep skip).
// For a player who asked to press instead of hold, one press of `key` here holds it for the
// game until he presses it again or the place is gone: on a trigger volume, while he stands in
// it; on any other object (a hint on screen), while it is shown. Nothing changes otherwise.
struct HeldActionRole final : Component {
  static constexpr const char* kType = "HeldAction";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override { v.choice("key", key, {"E", "Space"}); }
  enum Held { E, Space };
  Held key = E;
};

// One step of tonight's task, for the objective line: the line says the text of the last step
// (in the object's component order) whose condition holds: the flag named by `flag`
// ("Class.Flag") reads `value` (a true/false flag) or at least `atLeast` (a counter). A step
// without a flag always holds (the night's first task).
struct ObjectiveStep final : Component {
  static constexpr const char* kType = "Objective";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("text", text);
    v.field("flag", flag);
    v.field("value", value);
    v.field("atLeast", atLeast);
  }
  std::string text;
  std::string flag;
  bool value = true;
  int atLeast = 1;
};

// The card shown as the scene starts ("Night 2").
struct TitleCardRole final : Component {
  static constexpr const char* kType = "TitleCard";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override { v.field("text", text); }
  std::string text;
};

// A text whose lines are spoken: while it shows a line (active, not empty), the line's voice
// plays, and it stops when the text changes or goes. Who speaks is the line's own matter (the
// voices are made from the game's texts at build time).
struct SpokenLineRole final : Component {
  static constexpr const char* kType = "SpokenLine";
  const char* typeName() const override { return kType; }
};

// A box of the scene that sounds a certain way: what is underfoot (`surface`: "carpet", "wood",
// "tile", "stone") and how the room answers (`reverb`: "hall", "corridor", "bathroom", "room",
// "stairs", "outside"). The box is `size` across, centred `centre` from the object's world
// position, its axes the world's. Where boxes overlap the smallest that names a thing wins, so
// a rug inside the lobby is carpet while the lobby's reverb still holds; either name may be
// left empty.
struct SoundAreaComponent final : Component {
  static constexpr const char* kType = "SoundArea";
  const char* typeName() const override { return kType; }
  // The names a scene file may use; the first of each, "", names nothing.
  static const std::vector<const char*>& surfaceNames();
  static const std::vector<const char*>& reverbNames();
  // The surface a mesh's material is, by its name ("carpet_runner" carpet, "floorboards" and
  // "wood_stairs" wood, "tile_floor" tile, "stone" stone), as an index of surfaceNames(); 0
  // for a material that is no floor.
  static int surfaceOfMaterial(std::string_view material);
  void describe(FieldVisitor& v) override {
    v.field("size", size);
    v.field("centre", centre);
    v.choice("surface", surface, surfaceNames());
    v.choice("reverb", reverb, reverbNames());
  }
  bool contains(Vec3 worldPoint) const;
  float volume() const { return std::abs(size.x * size.y * size.z); }
  const char* surfaceName() const { return surfaceNames()[surface]; }
  const char* reverbName() const { return reverbNames()[reverb]; }

  Vec3 size{1, 1, 1};
  Vec3 centre{0, 0, 0};
  int surface = 0;
  int reverb = 0;
};

// A figure posed by whoever draws it: which objects below this one are his head, pupils, jaw,
// chest and limbs (paths from this object; an empty or missing one is simply not posed), how
// long his stride is, and how his face behaves. The engine only carries it: the front end turns
// the head and pupils to the viewer, works the jaw while his line (the text at `voice`, a path
// from the scene root) is on screen, swings the limbs with how fast the object moves and lets the
// chest breathe, at draw time, writing nothing back. Headless, nothing of it moves.
struct FigureRole final : Component {
  static constexpr const char* kType = "Figure";
  const char* typeName() const override { return kType; }
  void describe(FieldVisitor& v) override {
    v.field("head", head);
    v.field("pupilLeft", pupilLeft);
    v.field("pupilRight", pupilRight);
    v.field("jaw", jaw);
    v.field("chest", chest);
    v.field("armLeft", armLeft);
    v.field("armRight", armRight);
    v.field("legLeft", legLeft);
    v.field("legRight", legRight);
    v.field("stride", stride, 0.1f, 10.0f);
    v.field("lookAt", lookAt);
    v.field("voice", voice);
    v.field("gape", gape, 0.0f, 1.0f);
    v.field("glow", glow, 0.0f, 1.0f);
    v.field("hideWithin", hideWithin, 0.0f, 10.0f);
  }
  std::string head, pupilLeft, pupilRight, jaw, chest, armLeft, armRight, legLeft, legRight;
  float stride = 1.6f;  // metres of ground one full cycle of the legs covers
  bool lookAt = true;   // the head turns to the viewer
  std::string voice;    // the text label that shows his lines
  float gape = 0.0f;    // the jaw held open, 0..1, whatever he says
  float glow = 0.0f;    // his own faint light in the dark, 0..1
  // Not drawn while the viewer stands this near (metres, across the floor; 0 never): a
  // pursuer who has caught the player would fill the view from inside his own body, behind
  // the scare that shows then.
  float hideWithin = 0.0f;
};

// ---- what scene files can name ----

template <class... T>
struct TypeList {};

// Every built-in component a scene file can attach, by its kType. A new one is its struct above
// (kType, typeName, describe) and its name here.
using BuiltinComponents =
    TypeList<MeshRenderer, RainComponent, Light, Camera, ColliderComponent, CharacterMoverComponent,
             NavAgentComponent, SoundSourceComponent, AnimatorComponent, Panel, Image, Text, Button,
             ToggleComponent, SliderComponent, PauseScreenRole, PauseMenuRole, SubtitleRole,
             TouchControlsRole, PromptRole, InteractionRole, ObjectiveStep, TitleCardRole,
             FigureRole, SpokenLineRole, SoundAreaComponent, HeldActionRole>;

// Which built-in serves each kind of script handle (Ref<Handle>): a reference field of that kind
// must point at an object carrying the component. Ref<SceneObject> takes any object.
template <class Handle, class Served>
struct Serves {
  using HandleType = Handle;
  using ComponentType = Served;
};
using HandleTargets =
    TypeList<Serves<Animator, AnimatorComponent>, Serves<SoundSource, SoundSourceComponent>,
             Serves<TextLabel, Text>, Serves<Toggle, ToggleComponent>,
             Serves<Slider, SliderComponent>, Serves<CharacterMover, CharacterMoverComponent>,
             Serves<NavAgent, NavAgentComponent>, Serves<PostProcess, Camera>>;

}  // namespace dh::engine
