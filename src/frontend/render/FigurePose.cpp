#include "frontend/render/FigurePose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Builtins.h"
#include "engine/World.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

constexpr float kTau = 6.28318531f;

// A thick neck: he turns his head well round, but barely looks up or down.
constexpr float kHeadYaw = 60.0f, kHeadPitchDown = 25.0f, kHeadPitchUp = 15.0f;
// Past this far round he does not try to follow what is behind him.
constexpr float kHeadGivesUp = 120.0f;
// The head eases toward its goal at this rate (per second), so a quick turn of the player's
// view does not snap his neck.
constexpr float kHeadEase = 5.0f;
// The pupils' reach within the eye, in the units of the eye's parent (the head: metres).
constexpr float kPupilReach = 0.022f;
// The jaw's hinge, fully open, and how far it slides forward and down as it drops (in the
// head's units), so the lower teeth come out from behind the upper ones instead of sinking
// into the throat.
constexpr float kJawDegrees = 34.0f;
constexpr Vec3 kJawSlide{0.0f, -0.02f, 0.06f};
// The speed at which the limbs swing fully, and how fast the swing follows a change of speed.
constexpr float kRunSpeed = 6.5f;
constexpr float kGaitEase = 8.0f;
// A run's stride is longer than a walk's: it grows by this part of itself for each m/s.
constexpr float kStrideGrowth = 0.12f;
constexpr float kLegDegrees = 36.0f, kArmDegrees = 44.0f;
// A frame that moves him further than this was a jump (switched on elsewhere), not a step.
constexpr float kTeleport = 3.0f;
// Tipped further than this from upright he has fallen: the dead do not look round or breathe.
constexpr float kFallen = 25.0f;

float runShare(float speed) { return std::sqrt(std::clamp(speed / kRunSpeed, 0.0f, 1.0f)); }

// What a part does this frame on top of its rest pose (its local transform).
struct PartPose {
  Vec3 offset{0, 0, 0};
  Quat turn{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};

glm::mat4 localMatrix(const Object& o, const PartPose& p) {
  return glm::translate(glm::mat4(1.0f), o.localPosition() + p.offset) *
         glm::mat4_cast(o.localRotation() * p.turn) *
         glm::scale(glm::mat4(1.0f), o.localScale() * p.scale);
}

const Object* part(const Object& root, const std::string& path) {
  return path.empty() ? nullptr : root.findPath(path);
}

}  // namespace

Vec2 headTurn(Vec3 t) {
  const float ahead = std::sqrt(t.x * t.x + t.z * t.z);
  if (ahead < 1e-6f && std::abs(t.y) < 1e-6f) return {0, 0};
  const float yaw = glm::degrees(std::atan2(t.x, t.z));
  if (std::abs(yaw) > kHeadGivesUp) return {0, 0};
  const float pitch = glm::degrees(std::atan2(-t.y, ahead));
  return {std::clamp(yaw, -kHeadYaw, kHeadYaw), std::clamp(pitch, -kHeadPitchUp, kHeadPitchDown)};
}

Vec2 pupilShift(Vec3 t, float reach) {
  const float length = glm::length(t);
  if (length < 1e-6f) return {0, 0};
  const Vec2 across = Vec2(t.x, t.y) / length * (reach * 1.6f);
  const float most = glm::length(across);
  return most > reach ? across * (reach / most) : across;
}

Speech speechOf(std::string_view line, bool showing) {
  if (!showing) return Speech::Silent;
  int upper = 0, lower = 0;
  for (const char c : line) {
    if (c >= 'A' && c <= 'Z') ++upper;
    if (c >= 'a' && c <= 'z') ++lower;
  }
  if (upper + lower == 0) return Speech::Silent;
  return upper >= 3 && lower == 0 ? Speech::Shouting : Speech::Speaking;
}

float jawOpening(Speech speech, float gape, double time) {
  const auto t = static_cast<float>(std::fmod(time, 1000.0));
  gape = std::clamp(gape, 0.0f, 1.0f);
  // A held-open jaw trembles a little.
  const float held = gape * (0.92f + 0.08f * std::sin(kTau * 9.0f * t));
  if (speech == Speech::Silent) return held;
  // Syllables: a quick open-and-shut, its depth wandering so it does not read as a metronome.
  const float syllable = 0.5f + 0.5f * std::sin(kTau * 4.3f * t);
  const float depth = 0.6f + 0.4f * std::sin(kTau * 1.3f * t + 1.0f);
  const float wide = speech == Speech::Shouting ? 1.0f : 0.5f;
  return std::max(held, wide * (0.15f + 0.85f * syllable * depth));
}

Gait stepGait(Gait g, float distance, float seconds, float stride) {
  if (!(seconds > 0.0f)) return g;
  distance = std::max(0.0f, distance);
  g.speed += (distance / seconds - g.speed) * std::min(1.0f, seconds * kGaitEase);
  const float length = std::max(0.1f, stride) * (1.0f + kStrideGrowth * g.speed);
  g.phase = std::fmod(g.phase + kTau * distance / length, kTau);
  return g;
}

float legSwing(float speed) { return kLegDegrees * runShare(speed); }
float armSwing(float speed) { return kArmDegrees * runShare(speed); }

float breath(double time) {
  return std::sin(kTau * static_cast<float>(std::fmod(time, 3400.0) / 3.4));
}

void FigurePoser::update(const World& world, double time) {
  posed_.clear();
  for (auto& [o, m] : memory_) m.seen = false;
  const Camera* camera = world.activeCamera();
  if (camera) {
    const Vec3 eye = camera->owner().position();
    for (Object* o : world.allObjects()) {
      if (!o->activeInHierarchy()) continue;
      const auto* figure = o->component<FigureRole>();
      if (!figure) continue;
      if (rotate(o->worldRotation(), {0, 1, 0}).y < std::cos(glm::radians(kFallen))) continue;
      Memory& m = memory_[o];
      // The same address may be a new object by now: it starts afresh.
      if (m.life.lock() != o->life()) {
        m = Memory{};
        m.life = o->life();
      }
      pose(*o, *figure, m, world, eye, time);
      m.seen = true;
    }
  }
  std::erase_if(memory_, [](const auto& e) { return !e.second.seen; });
}

void FigurePoser::pose(const Object& root, const FigureRole& figure, Memory& m, const World& world,
                       Vec3 eye, double time) {
  const Vec3 at = root.position();
  float seconds = 0.0f, distance = 0.0f;
  if (m.started) {
    seconds = static_cast<float>(time - m.lastTime);
    distance = glm::length(Vec2(at.x - m.lastPosition.x, at.z - m.lastPosition.z));
    if (distance > kTeleport) distance = 0.0f;
  }
  m.started = true;
  m.lastPosition = at;
  m.lastTime = time;
  m.gait = stepGait(m.gait, distance, seconds, figure.stride);

  bool showing = false;
  std::string_view line;
  if (!figure.voice.empty()) {
    const std::string_view path = figure.voice;
    const Object* label = world.find(std::string(path.substr(path.front() == '/' ? 1 : 0)));
    if (label && label->activeInHierarchy())
      if (const auto* text = label->component<Text>()) {
        line = text->text();
        showing = true;
      }
  }
  const float jaw = jawOpening(speechOf(line, showing), figure.gape, time);
  const float b = breath(time);
  const float share = runShare(m.gait.speed);
  const float swing = std::sin(m.gait.phase);

  std::array<std::pair<const Object*, PartPose>, 7> parts{};
  size_t count = 0;
  auto set = [&](const std::string& path, PartPose p) {
    if (const Object* o = part(root, path)) parts[count++] = {o, p};
  };
  set(figure.chest, {{0, 0, 0}, {1, 0, 0, 0}, {1 + 0.025f * b, 1 + 0.01f * b, 1 + 0.04f * b}});
  set(figure.legLeft, {{}, axisAngle({1, 0, 0}, legSwing(m.gait.speed) * swing), {1, 1, 1}});
  set(figure.legRight, {{}, axisAngle({1, 0, 0}, -legSwing(m.gait.speed) * swing), {1, 1, 1}});
  set(figure.armLeft, {{}, axisAngle({1, 0, 0}, -armSwing(m.gait.speed) * swing), {1, 1, 1}});
  set(figure.armRight, {{}, axisAngle({1, 0, 0}, armSwing(m.gait.speed) * swing), {1, 1, 1}});
  set(figure.jaw, {kJawSlide * jaw, axisAngle({1, 0, 0}, kJawDegrees * jaw), {1, 1, 1}});
  const Object* head = figure.lookAt ? part(root, figure.head) : nullptr;
  const Object* pupils[2] = {part(root, figure.pupilLeft), part(root, figure.pupilRight)};

  // Each step lands with a dip and he leans into a run.
  const float bob = 0.045f * share * 0.5f * (1.0f - std::cos(2.0f * m.gait.phase));
  const PartPose body{{0, bob, 0}, axisAngle({1, 0, 0}, 9.0f * share * share), {1, 1, 1}};
  const glm::mat4 base =
      root.worldMatrix() * glm::translate(glm::mat4(1.0f), body.offset) * glm::mat4_cast(body.turn);
  const float glow = std::clamp(figure.glow, 0.0f, 1.0f);
  const bool hidden =
      figure.hideWithin > 0 && glm::length(Vec2(eye.x - at.x, eye.z - at.z)) < figure.hideWithin;
  posed_[&root] = {base, glow, hidden};

  auto visit = [&](auto& self, const Object& o, const glm::mat4& parentWorld) -> void {
    PartPose p;
    for (size_t i = 0; i < count; ++i)
      if (parts[i].first == &o) p = parts[i].second;
    if (&o == head) {
      const glm::mat4 rest = parentWorld * localMatrix(o, p);
      const Vec2 goal = headTurn(Vec3(glm::inverse(rest) * Vec4(eye, 1.0f)));
      m.head += (goal - m.head) * std::clamp(seconds * kHeadEase, 0.0f, 1.0f);
      p.offset.y += 0.006f * b;
      p.turn = axisAngle({0, 1, 0}, m.head.x) * axisAngle({1, 0, 0}, m.head.y);
    }
    if (&o == pupils[0] || &o == pupils[1]) {
      const Vec3 seen = Vec3(glm::inverse(parentWorld) * Vec4(eye, 1.0f)) - o.localPosition();
      const Vec2 shift = pupilShift(seen, kPupilReach);
      p.offset += Vec3(shift, 0.0f);
    }
    const glm::mat4 world = parentWorld * localMatrix(o, p);
    posed_[&o] = {world, glow, hidden};
    for (const Object* c : o.children()) self(self, *c, world);
  };
  for (const Object* c : root.children()) visit(visit, *c, base);
}

glm::mat4 FigurePoser::worldMatrix(const Object& o) const {
  const auto it = posed_.find(&o);
  return it == posed_.end() ? o.worldMatrix() : it->second.world;
}

bool FigurePoser::hidden(const Object& o) const {
  const auto it = posed_.find(&o);
  return it != posed_.end() && it->second.hidden;
}

float FigurePoser::glow(const Object& o) const {
  const auto it = posed_.find(&o);
  return it == posed_.end() ? 0.0f : it->second.glow;
}

}  // namespace dh::frontend
