#include "engine/SoundScene.h"

#include <algorithm>
#include <cmath>

#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/World.h"

namespace dh::engine {

namespace {

// How far under a footsteps source its floor may lie (the player's source rides at his middle,
// a pursuer's at his feet), and how far above (a step he is climbing).
constexpr float kBelowFeet = 1.6f, kAboveFeet = 0.25f;
// Slower than this, in metres a second, a pursuer stands.
constexpr float kStanding = 0.3f;

// The text a label shows now, or null while it shows none.
const std::string* shownText(const SpokenLineRole& label) {
  const Object& o = label.owner();
  if (!o.activeInHierarchy()) return nullptr;
  const Text* t = o.component<Text>();
  if (!t || t->text().empty()) return nullptr;
  return &t->text();
}

// The smallest active area holding `p` that names a `what` (its surface or its reverb).
const SoundAreaComponent* smallest(const std::vector<SoundAreaComponent*>& areas, Vec3 p,
                                   int SoundAreaComponent::*what) {
  const SoundAreaComponent* best = nullptr;
  for (const SoundAreaComponent* a : areas)
    if (a->*what && a->owner().activeInHierarchy() && a->contains(p) &&
        (!best || a->volume() < best->volume()))
      best = a;
  return best;
}

}  // namespace

void SoundScene::update(Game& game) {
  World& world = game.world();
  const World::Hearing& h = world.hearing();
  const Clock& clock = game.clock();
  auto record = [&](const char* event, std::vector<std::pair<std::string, std::string>> f) {
    game.trace().record(clock.frame, clock.time, event, std::move(f));
  };

  // Lines that went: their label is gone, hidden, emptied or shows another line.
  for (auto it = lines_.begin(); it != lines_.end();) {
    const std::string* now = it->life.expired() ? nullptr : shownText(*it->label);
    if (now && *now == it->text) {
      ++it;
      continue;
    }
    // A source gone with its object has nothing to stop (and is not looked at).
    if (it->source && !it->sourceLife.expired()) it->source->stop();
    record("voice", {{"call", "stop"}, {"text", it->text}});
    it = lines_.erase(it);
  }
  // Lines that came.
  for (const SpokenLineRole* label : h.labels) {
    const std::string* text = shownText(*label);
    if (!text) continue;
    auto same = [&](const LineOnScreen& l) { return l.label == label; };
    if (std::any_of(lines_.begin(), lines_.end(), same)) continue;
    LineOnScreen line;
    line.label = label;
    line.life = label->owner().life();
    line.text = *text;
    line.serial = ++serial_;
    line.since = clock.unscaledTime;
    // A voice source of the scene for this line speaks it instead of the line's own voice.
    for (SoundSourceComponent* s : h.voices)
      if (s->line == *text && s->owner().activeInHierarchy()) {
        line.source = s;
        line.sourceLife = s->owner().life();
        s->play();
        break;
      }
    std::vector<std::pair<std::string, std::string>> f{{"call", "start"}, {"text", line.text}};
    if (line.source) f.emplace_back("source", line.source->owner().path());
    record("voice", std::move(f));
    lines_.push_back(std::move(line));
  }

  // The floors' boxes, found again when the scene's list changes.
  if (floorsOf_ != h.version) {
    floorsOf_ = h.version;
    floors_.clear();
    lastAt_.clear();  // the sources may be others now
    for (const MeshRenderer* m : h.floors) {
      const glm::mat4 world = m->owner().worldMatrix();
      Vec3 lo(1e30f), hi(-1e30f);
      for (int c = 0; c < 8; ++c) {
        const glm::vec4 corner(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f,
                               1.0f);
        const Vec3 w = Vec3(world * corner);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      floors_.push_back({lo, hi, SoundAreaComponent::surfaceOfMaterial(m->material)});
    }
  }

  // The surface under each footsteps source: the material of the highest floor top just under
  // it, or where no floor says, the smallest area naming one.
  const float dt = clock.deltaTime;
  for (SoundSourceComponent* s : h.steps) {
    if (!s->owner().activeInHierarchy()) continue;
    const Vec3 p = s->owner().position();
    int found = 0;
    float top = -1e30f;
    for (const Floor& f : floors_)
      if (p.x >= f.lo.x && p.x <= f.hi.x && p.z >= f.lo.z && p.z <= f.hi.z &&
          f.hi.y <= p.y + kAboveFeet && f.hi.y >= p.y - kBelowFeet && f.hi.y > top) {
        top = f.hi.y;
        found = f.surface;
      }
    std::string surface = found ? SoundAreaComponent::surfaceNames()[found] : "";
    if (!found)
      if (const SoundAreaComponent* a = smallest(h.areas, p, &SoundAreaComponent::surface))
        surface = a->surfaceName();
    if (surface != s->surface) {
      s->surface = surface;
      record("sound", {{"object", s->owner().path()}, {"call", "surface"}, {"value", surface}});
    }
    // A pursuer's steps keep pace with him, and stop while he stands.
    if (s->pace > 0 && dt > 0) {
      auto it =
          std::find_if(lastAt_.begin(), lastAt_.end(), [&](const auto& l) { return l.first == s; });
      if (it == lastAt_.end()) {
        lastAt_.emplace_back(s, p);
        continue;
      }
      const Vec3 d = p - it->second;
      it->second = p;
      const float speed = std::sqrt(d.x * d.x + d.z * d.z) / dt;
      s->setPitch(speed < kStanding ? 0.0f : std::clamp(speed / s->pace, 0.5f, 2.5f));
    }
  }

  // The reverb where the listener stands.
  const Camera* camera = nullptr;
  for (const Camera* c : h.cameras)
    if (c->owner().activeInHierarchy()) {
      camera = c;
      break;
    }
  const SoundAreaComponent* room =
      camera ? smallest(h.areas, camera->owner().position(), &SoundAreaComponent::reverb) : nullptr;
  const std::string reverb = room ? room->reverbName() : "";
  if (reverb != reverb_) {
    reverb_ = reverb;
    record("reverb", {{"name", reverb}});
  }
}

}  // namespace dh::engine
