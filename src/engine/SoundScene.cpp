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
// Moved this far (metres) since the last look, a source or the listener is looked up again.
constexpr float kLookAgain = 0.25f;
constexpr float kCell = 2.0f;  // metres across a cell of the floors' grid

int cellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
int64_t cellKey(int x, int z) {
  return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(z));
}

// The text a label shows now, or null while it shows none.
const std::string* shownText(const SpokenLineRole& label) {
  const Object& o = label.owner();
  if (!o.activeInHierarchy()) return nullptr;
  const Text* t = o.component<Text>();
  if (!t || t->text().empty()) return nullptr;
  return &t->text();
}

}  // namespace

const SoundAreaComponent* SoundScene::smallest(Vec3 p, int Area::*what) const {
  const Area* best = nullptr;
  for (const Area& a : areas_)
    if (a.*what && p.x >= a.lo.x && p.x <= a.hi.x && p.y >= a.lo.y && p.y <= a.hi.y &&
        p.z >= a.lo.z && p.z <= a.hi.z && (!best || a.volume < best->volume) &&
        a.component->owner().activeInHierarchy())
      best = &a;
  return best ? best->component : nullptr;
}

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

  // The floors' boxes, found again when the scene's list changes, filed by the cells of a
  // grid across the ground so a lookup reads only the few under a point.
  if (floorsOf_ != h.version) {
    floorsOf_ = h.version;
    floors_.clear();
    grid_.clear();
    areas_.clear();
    for (const SoundAreaComponent* a : h.areas) {
      const Vec3 c = a->owner().position() + a->centre, half = glm::abs(a->size) * 0.5f;
      areas_.push_back({c - half, c + half, a->volume(), a->surface, a->reverb, a});
    }
    steppers_.clear();  // the sources may be others now
    hasListener_ = false;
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
      // Nothing a body walks on is a kilometre across; such a box is not filed cell by cell.
      if (!(hi.x - lo.x < 1000 && hi.z - lo.z < 1000)) continue;
      const auto index = static_cast<uint32_t>(floors_.size());
      floors_.push_back({lo, hi, SoundAreaComponent::surfaceOfMaterial(m->material)});
      for (int x = cellOf(lo.x); x <= cellOf(hi.x); ++x)
        for (int z = cellOf(lo.z); z <= cellOf(hi.z); ++z) grid_[cellKey(x, z)].push_back(index);
    }
  }

  // An area or a floor switched on or off changes what is heard where nobody moved.
  if (activitySeen_ != Object::activityVersion()) {
    activitySeen_ = Object::activityVersion();
    for (Stepper& st : steppers_) st.looked = false;
    hasListener_ = false;
  }

  // The surface under each footsteps source: the material of the highest floor top just under
  // it, or where no floor says, the smallest area naming one. Looked up again once it has moved
  // a few centimetres.
  const float dt = clock.deltaTime;
  for (SoundSourceComponent* s : h.steps) {
    if (!s->owner().activeInHierarchy()) continue;
    const Vec3 p = s->owner().position();
    auto it = std::find_if(steppers_.begin(), steppers_.end(),
                           [&](const Stepper& st) { return st.source == s; });
    if (it == steppers_.end()) it = steppers_.insert(steppers_.end(), {s, p, p, false});
    Stepper& st = *it;
    if (!st.looked || glm::distance(p, st.lookedAt) > kLookAgain) {
      st.looked = true;
      st.lookedAt = p;
      int found = 0;
      float top = -1e30f;
      if (auto cell = grid_.find(cellKey(cellOf(p.x), cellOf(p.z))); cell != grid_.end())
        for (uint32_t i : cell->second) {
          const Floor& f = floors_[i];
          if (p.x >= f.lo.x && p.x <= f.hi.x && p.z >= f.lo.z && p.z <= f.hi.z &&
              f.hi.y <= p.y + kAboveFeet && f.hi.y >= p.y - kBelowFeet && f.hi.y > top) {
            top = f.hi.y;
            found = f.surface;
          }
        }
      std::string surface = found ? SoundAreaComponent::surfaceNames()[found] : "";
      if (!found)
        if (const SoundAreaComponent* a = smallest(p, &Area::surface)) surface = a->surfaceName();
      if (surface != s->surface) {
        s->surface = surface;
        record("sound", {{"object", s->owner().path()}, {"call", "surface"}, {"value", surface}});
      }
    }
    // A pursuer's steps keep pace with him, and stop while he stands.
    if (s->pace > 0 && dt > 0) {
      const Vec3 d = p - st.lastAt;
      st.lastAt = p;
      const float speed = std::sqrt(d.x * d.x + d.z * d.z) / dt;
      s->setPitch(speed < kStanding ? 0.0f : std::clamp(speed / s->pace, 0.5f, 2.5f));
    }
  }

  // The reverb where the listener stands, looked up again once he has moved.
  const Camera* camera = nullptr;
  for (const Camera* c : h.cameras)
    if (c->owner().activeInHierarchy()) {
      camera = c;
      break;
    }
  if (!camera) {
    hasListener_ = false;
    if (!reverb_.empty()) {
      reverb_.clear();
      record("reverb", {{"name", ""}});
    }
    return;
  }
  const Vec3 at = camera->owner().position();
  if (hasListener_ && camera == listener_ && glm::distance(at, listenerAt_) <= kLookAgain) return;
  hasListener_ = true;
  listener_ = camera;
  listenerAt_ = at;
  const SoundAreaComponent* room = smallest(at, &Area::reverb);
  const std::string reverb = room ? room->reverbName() : "";
  if (reverb != reverb_) {
    reverb_ = reverb;
    record("reverb", {{"name", reverb}});
  }
}

}  // namespace dh::engine
