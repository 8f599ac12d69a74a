/*
 * Gives the engine's built-in components their behaviour: physics bodies that follow their
 * object's active state, sound state written to a trace, surface lookup, animation and UI
 * controls. Animation is the largest part. Scripts set boolean params, these pick a state, and
 * advancing it turns clip time into property values and fires timed events. Entering a state
 * captures what its tracks' properties hold, so that has to happen before any track writes.
 * Presentation settings can still the camera's bobbing and slow down changes of brightness without
 * touching the clip data.
 */
#include "engine/Builtins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/Game.h"
#include "engine/World.h"

namespace dh::engine {

namespace {

void traceSound(const SoundSourceComponent& s, const char* call, std::string value = "") {
  Game& g = s.owner().world().game();
  std::vector<std::pair<std::string, std::string>> f{{"object", s.owner().path()}, {"call", call}};
  if (!value.empty()) f.emplace_back("value", std::move(value));
  g.trace().record(g.clock().frame, g.clock().time, "sound", std::move(f));
}

// A negative id means the component has no physics body, so there is nothing to switch. Contacts
// are dropped after the body is disabled.
void setPhysicsEnabled(Component& c, int id, bool active) {
  if (id < 0) return;
  World& w = c.owner().world();
  w.physics().setEnabled(id, active);
  // Back on, it takes up wherever its object went while it was off.
  if (active) w.queuePhysicsSync(id);
  if (!active) w.game().dropContacts(id);
}

}  // namespace

void ColliderComponent::onActiveChanged(bool active) {
  setPhysicsEnabled(*this, physicsId, active);
}

void CharacterMoverComponent::onActiveChanged(bool active) {
  // The mover is synced before its body is enabled, so it does not come back at the place where it
  // was switched off.
  if (active) owner().world().syncMover(*this);
  setPhysicsEnabled(*this, physicsId, active);
}

void CharacterMoverComponent::move(Vec3 displacement) {
  if (physicsId < 0) return;
  World& w = owner().world();
  // The object may have been placed by hand since the last move.
  w.syncMover(*this);
  // The object takes the position physics returns, not the one asked for, which may differ when
  // something is in the way.
  owner().setPosition(w.physics().moveMover(physicsId, displacement));
}

// ---- sound ----

void SoundSourceComponent::play() {
  // Counts each call, even while the source is already playing; the flag alone could not show such
  // a restart.
  ++playSerial;
  playing = true;
  traceSound(*this, "play");
}

void SoundSourceComponent::setMute(bool m) {
  // An unchanged value returns early, so the trace holds changes of mute and not repeated
  // requests.
  if (m == mute_) return;
  mute_ = m;
  traceSound(*this, m ? "mute" : "unmute");
}

void SoundSourceComponent::setPitch(float p) { pitch_ = p; }

void SoundSourceComponent::stop() {
  if (!playing) return;
  playing = false;
  traceSound(*this, "stop");
}

// ---- sound areas ----

const std::vector<const char*>& SoundAreaComponent::surfaceNames() {
  // The position in this list is the surface number. Index 0 is what surfaceOfMaterial returns
  // when nothing matches, so the first entry has to stay first.
  static const std::vector<const char*> names{"", "carpet", "wood", "tile", "stone"};
  return names;
}

const std::vector<const char*>& SoundAreaComponent::reverbNames() {
  static const std::vector<const char*> names{"",     "hall",   "corridor", "bathroom",
                                              "room", "stairs", "outside"};
  return names;
}

int SoundAreaComponent::surfaceOfMaterial(std::string_view m) {
  // Matches anywhere in the name and is case-sensitive. The order of the tests below settles names
  // with two matches: "stone tile" gives tile, index 3, because tile is tried before stone.
  auto has = [&](std::string_view w) { return m.find(w) != std::string_view::npos; };
  auto index = [](std::string_view name) {
    const auto& names = surfaceNames();
    for (size_t i = 0; i < names.size(); ++i)
      if (name == names[i]) return static_cast<int>(i);
    return 0;
  };
  if (has("carpet") || has("rug")) return index("carpet");
  if (has("tile")) return index("tile");
  if (has("stone") || has("marble") || has("concrete") || has("brick")) return index("stone");
  if (has("wood") || has("floorboard") || has("plank") || has("parquet")) return index("wood");
  return 0;
}

bool SoundAreaComponent::contains(Vec3 p) const {
  // The box lies along the world axes: the owner's rotation and scale play no part. With a centre
  // of 1 and a size of 4 on x, it covers from 1 below the owner's x to 3 above it, edges included.
  const Vec3 d = p - (owner().position() + centre);
  return std::abs(d.x) <= std::abs(size.x) * 0.5f && std::abs(d.y) <= std::abs(size.y) * 0.5f &&
         std::abs(d.z) <= std::abs(size.z) * 0.5f;
}

void SoundSourceComponent::onSceneReady() {
  if (playOnLoad && owner().activeInHierarchy()) play();
}

void SoundSourceComponent::onActiveChanged(bool active) {
  // A source that plays on load starts again each time its object comes back.
  if (active && playOnLoad) play();
  // The flag is cleared directly and not through stop(), so deactivation adds no stop entry to the
  // trace.
  if (!active) playing = false;
}

// ---- animation ----

void AnimatorComponent::setBool(std::string_view param, bool value) {
  auto it = params.find(param);
  if (it == params.end()) {
    params.emplace(std::string(param), value);
    // The serial moves for a new param or a changed value. choose() keeps its cached answer until
    // then, so any other code that writes params has to move it too.
    ++paramsSerial_;
  } else if (it->second != value) {
    it->second = value;
    ++paramsSerial_;
  }
}

bool AnimatorComponent::getBool(std::string_view param) const {
  auto it = params.find(param);
  // A param nobody has set reads false, so a condition that wants false already holds.
  return it != params.end() && it->second;
}

namespace {

enum Property : int {
  Position,
  Bob,
  Rotation,
  Scale,
  Colour,
  Alpha,
  Intensity,
  Flicker,
  Active,
  None
};

int propertyCode(const std::string& prop) {
  static constexpr std::pair<std::string_view, Property> kNames[] = {
      {"position", Position},   {"bob", Bob},         {"rotation", Rotation},
      {"scale", Scale},         {"color", Colour},    {"alpha", Alpha},
      {"intensity", Intensity}, {"flicker", Flicker}, {"active", Active}};
  for (auto& [name, code] : kNames)
    if (prop == name) return code;
  return None;
}

// Up to four floats: what a property holds, without a heap block per track per frame.
struct Value {
  std::array<float, 4> v{};
  size_t n = 0;
  // Past the end the last number repeats, so a scale given as 2 alone is written as 2, 2, 2. An
  // empty value reads 0.
  float at(size_t i) const { return i < n ? v[i] : (n == 0 ? 0 : v[n - 1]); }
};

float at(const std::vector<float>& v, size_t i) {
  return i < v.size() ? v[i] : (v.empty() ? 0 : v.back());
}

Vec4 colourOf(Object& o) {
  Vec4 colour{1, 1, 1, 1};
  if (auto* m = o.component<MeshRenderer>()) colour = m->color;
  // The UI colour is read last and wins when the object has a mesh as well; with neither, white is
  // returned.
  if (auto* u = o.component<UiElement>()) colour = u->color;
  return colour;
}

std::vector<float> readProperty(Object& o, int prop) {
  switch (prop) {
    case Position:
    case Bob: {
      Vec3 p = o.localPosition();
      return {p.x, p.y, p.z};
    }
    case Rotation: {
      Vec3 e = toEuler(o.localRotation());
      return {e.x, e.y, e.z};
    }
    case Scale: {
      Vec3 s = o.localScale();
      return {s.x, s.y, s.z};
    }
    case Colour: {
      Vec4 c = colourOf(o);
      return {c.r, c.g, c.b, c.a};
    }
    case Alpha:
      return {colourOf(o).a};
    case Intensity:
    case Flicker:
      if (auto* l = o.component<Light>()) return {l->intensity};
      break;
    case Active:
      return {o.activeSelf() ? 1.0f : 0.0f};
    default:
      break;
  }
  return {0};
}

// The components of `o` that a colour or intensity track writes to.
AnimTrack& found(Object& o, AnimTrack& t) {
  // The pointers are looked up again when the number of components changes, which spares a search
  // per track per frame.
  if (t.foundAmong == o.components().size()) return t;
  t.mesh = o.component<MeshRenderer>();
  t.light = o.component<Light>();
  t.ui.clear();
  for (auto& c : o.components())
    if (auto* u = dynamic_cast<UiElement*>(c.get())) t.ui.push_back(u);
  t.foundAmong = o.components().size();
  return t;
}

bool sameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void writeProperty(Object& o, AnimTrack& t, int prop, const Value& v) {
  switch (prop) {
    case Position:
    case Bob:
      o.setLocalPosition({v.at(0), v.at(1), v.at(2)});
      break;
    case Rotation: {
      const Vec3 angles{v.at(0), v.at(1), v.at(2)};
      // Converting angles is skipped while they stay the same bit for bit, but the rotation is
      // still written each time.
      if (!t.hasLastRotation || !sameBits(angles, t.lastAngles)) {
        t.lastAngles = angles;
        t.lastRotation = fromEuler(angles);
        t.hasLastRotation = true;
      }
      o.setLocalRotation(t.lastRotation);
      break;
    }
    case Scale:
      o.setLocalScale({v.at(0), v.at(1), v.at(2)});
      break;
    case Colour:
    case Alpha: {
      auto apply = [&](Vec4& c) {
        if (prop == Alpha)
          c.a = v.at(0);
        else
          c = {v.at(0), v.at(1), v.at(2), v.at(3)};
      };
      AnimTrack& f = found(o, t);
      if (f.mesh) apply(f.mesh->color);
      for (UiElement* u : f.ui) apply(u->color);
      break;
    }
    case Intensity:
    case Flicker:
      if (Light* l = found(o, t).light) l->intensity = v.at(0);
      break;
    case Active:
      o.setActive(v.at(0) > 0.5f);
      break;
    default:
      break;
  }
}

// Deterministic flicker: a hashed value noise in 0..1.
float noise(float t) {
  auto hash = [](int i) {
    unsigned h = static_cast<unsigned>(i) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<float>((h ^ (h >> 15)) & 0xffff) / 65535.0f;
  };
  int i = static_cast<int>(std::floor(t));
  float f = t - static_cast<float>(i);
  // Blends linearly between the hashes of neighbouring whole numbers: t = 2.25 gives three
  // quarters of hash(2) plus one quarter of hash(3).
  return hash(i) + (hash(i + 1) - hash(i)) * f;
}

int codeOf(AnimTrack& t) {
  // Negative means not looked up yet. None is not negative, so an unknown property name is also
  // searched for just once.
  if (t.propertyCode < 0) t.propertyCode = propertyCode(t.property);
  return t.propertyCode;
}

}  // namespace

void AnimatorComponent::enter(int state) {
  current = state;
  clipTime = 0.0f;
  if (state < 0) return;
  for (auto& t : states[state].tracks) {
    Object* o = t.targetObject ? t.targetObject : &owner();
    // Captured before the state writes anything. Bob swings around this value, Flicker dims from
    // it, and a track without a from value starts at it.
    t.startValue = readProperty(*o, codeOf(t));
    t.hasEased = false;
  }
}

int AnimatorComponent::choose() {
  // The params decide; while none has changed, neither has the answer.
  if (chosenSerial_ == paramsSerial_ && chosenParamCount_ == params.size()) return chosen_;
  int chosen = -1;
  // The first state whose conditions all hold wins, so the order of states is their priority. A
  // state without conditions always matches and hides those after it; -1 means none matched.
  for (size_t i = 0; i < states.size() && chosen < 0; ++i) {
    bool ok = true;
    for (auto& [param, want] : states[i].conditions) ok = ok && getBool(param) == want;
    if (ok) chosen = static_cast<int>(i);
  }
  chosen_ = chosen;
  chosenSerial_ = paramsSerial_;
  chosenParamCount_ = params.size();
  return chosen;
}

namespace {

// Reduced flashing: a flicker is a swell this slow at most (one rise and one fall every two
// seconds), and every other brightness eases toward its clip's value with this time constant,
// so a step or a fast loop reaches the screen as a fade well under the three-a-second limit.
constexpr float kSwellHz = 0.5f;
constexpr float kEaseSeconds = 0.5f;

// Flicker is left out because advance() gives it a slow swell of its own.
bool brightness(int prop) { return prop == Colour || prop == Alpha || prop == Intensity; }

void ease(AnimTrack& t, Value& v, float dt) {
  if (!t.hasEased) {
    // From what the property shows now, so entering a state does not jump either.
    for (size_t i = 0; i < 4; ++i) t.eased[i] = at(t.startValue, i);
    t.hasEased = true;
  }
  // The exponential makes the fade independent of frame rate. A step of 0.05 s covers about 9.5
  // percent of the remaining distance, and 0.5 s about 63 percent.
  const float k = dt > 0 ? 1.0f - std::exp(-dt / kEaseSeconds) : 0.0f;
  for (size_t i = 0; i < v.n; ++i) v.v[i] = t.eased[i] += (v.v[i] - t.eased[i]) * k;
}

}  // namespace

void AnimatorComponent::advance(float dt, const Presentation& presentation) {
  int chosen = choose();
  float before;
  if (chosen != current) {
    enter(chosen);
    // It also keeps the clock at 0 for this call, so the first frame shows the start of the clip.
    before = -1.0f;  // events at time 0 fire on entry
  } else {
    before = clipTime;
  }
  // With no matching state nothing is written, and the properties keep their last values.
  if (current < 0) return;
  AnimState& st = states[current];
  if (before >= 0.0f) clipTime += dt * speed_;
  float t = clipTime;
  bool wrapped = false;
  if (st.loop && st.length > 0 && t > st.length) {
    // The remainder is carried over: with a length of 2, a clip time of 2.1 becomes 0.1.
    t = std::fmod(t, st.length);
    wrapped = true;
    clipTime = t;
  }

  for (auto& tr : st.tracks) {
    Object* o = tr.targetObject ? tr.targetObject : &owner();
    if (!o) continue;
    const int prop = codeOf(tr);
    Value v;
    if (prop == Bob) {
      float w = std::sin(6.2831853f * tr.frequency * clipTime) * tr.amplitude;
      v.n = std::min<size_t>(tr.startValue.size(), 4);
      for (size_t i = 0; i < v.n; ++i) v.v[i] = tr.startValue[i];
      // The position is still written, so the camera rests at its start value instead of freezing
      // mid-swing.
      if (!presentation.cameraMotion && o->component<Camera>()) w = 0;
      for (size_t i = 0; i < 3 && i < v.n; ++i) v.v[i] += tr.axis[static_cast<int>(i)] * w;
      writeProperty(*o, tr, prop, v);
      continue;
    }
    if (prop == Flicker) {
      float n =
          presentation.reduceFlashing
              ? 0.5f - 0.5f * std::cos(6.2831853f * std::min(tr.frequency, kSwellHz) * clipTime)
              : noise(clipTime * tr.frequency);
      v.n = 1;
      // The noise or swell can only dim for an amplitude between 0 and 1: at 0.3 the light moves
      // between 100 and 70 percent of its starting intensity.
      v.v[0] = at(tr.startValue, 0) * (1.0f - tr.amplitude * n);
      writeProperty(*o, tr, prop, v);
      continue;
    }
    // Progress through the track: start 1, duration 2 and clip time 1.5 give 0.25. Without a
    // duration it is a step at the start time.
    float u = tr.duration > 0 ? std::clamp((clipTime - tr.start) / tr.duration, 0.0f, 1.0f)
                              : (clipTime >= tr.start ? 1.0f : 0.0f);
    if (prop == Active && u < 1.0f) continue;  // switches at the end of its span
    const auto& from = tr.from.empty() ? tr.startValue : tr.from;
    // The longer of the two lists sets the width and the shorter repeats its last number: from 0
    // to 1, 2, 3 is 0.5, 1, 1.5 halfway.
    v.n = std::min<size_t>(std::max(from.size(), tr.to.size()), 4);
    for (size_t i = 0; i < v.n; ++i) v.v[i] = at(from, i) + (at(tr.to, i) - at(from, i)) * u;
    if (presentation.reduceFlashing && brightness(prop)) ease(tr, v, dt * speed_);
    writeProperty(*o, tr, prop, v);
  }

  for (auto& ev : st.events) {
    // The window leaves out its beginning and includes its end, so an event on a frame boundary
    // fires once. After a wrap from 1.9 to 0.1 in a clip of length 2, events at 1.95 and 0.05 fire
    // and one at 1.0 does not.
    bool passed = wrapped ? (ev.time > before || ev.time <= clipTime)
                          : (ev.time > before && ev.time <= clipTime);
    if (passed && ev.script && ev.op && !ev.life.expired()) (ev.script->*ev.op)();
  }
}

bool ColliderComponent::contains(const Object& o, Vec3 p, float reach) const {
  const glm::mat4 m = o.worldMatrix();
  // The point is brought into the object's own space, so rotation and scale count here. Reach is
  // in world units and is divided by the scale below: at scale 2, a reach of 0.5 adds 0.25
  // locally.
  const Vec3 local = Vec3(glm::inverse(m) * glm::vec4(p, 1.0f)) - center;
  const Vec3 scale{glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
  Vec3 half = size * 0.5f;
  // Other shapes are tested as the upright box that encloses them, so corners outside the round
  // surface count as inside.
  if (shape != ShapeKind::Box) half = Vec3(radius, height * 0.5f, radius);
  for (int i = 0; i < 3; ++i)
    if (std::abs(local[i]) > half[i] + reach / std::max(scale[i], 1e-4f)) return false;
  return true;
}

// ---- UI ----

void Button::click() {
  if (script && op && !life.expired()) (script->*op)();
}

void ToggleComponent::setValue(bool v) {
  if (v == value_) return;
  value_ = v;
  // Listeners run from a copy, so one that changes the list does not disturb the loop. The value
  // is stored first, so setting the same value again from a listener ends at once.
  auto ls = listeners_;
  for (auto& l : ls) l(v);
}

void SliderComponent::setValue(float v) {
  // Clamped before the comparison: a slider already at a maximum of 1 that is given 5 notifies
  // nobody.
  v = std::clamp(v, minValue, maxValue);
  if (v == value_) return;
  value_ = v;
  auto ls = listeners_;
  for (auto& l : ls) l(v);
}

// Keeps the range but calls no listeners, so a setting can be shown without being applied again.
void SliderComponent::setValueQuietly(float v) { value_ = std::clamp(v, minValue, maxValue); }

}  // namespace dh::engine
