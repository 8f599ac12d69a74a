#include "engine/SoundScene.h"

#include <algorithm>

#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/World.h"

namespace dh::engine {

namespace {

bool sameLife(const std::weak_ptr<Lifetime>& a, const std::weak_ptr<Lifetime>& b) {
  return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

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
    if (it->source && sameLife(it->sourceLife, it->source->owner().life())) it->source->stop();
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

  // The surface under each footsteps source.
  for (SoundSourceComponent* s : h.steps) {
    if (!s->owner().activeInHierarchy()) continue;
    const SoundAreaComponent* best =
        smallest(h.areas, s->owner().position(), &SoundAreaComponent::surface);
    const std::string surface = best ? best->surfaceName() : "";
    if (surface != s->surface) {
      s->surface = surface;
      record("sound", {{"object", s->owner().path()}, {"call", "surface"}, {"value", surface}});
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
