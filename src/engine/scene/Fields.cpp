#include "engine/scene/Fields.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/scene/SceneLibrary.h"

namespace dh::engine {

using nlohmann::json;

// ---- built-in components ----

namespace {

void describeRect(UiElement& u, FieldVisitor& v) {
  v.field("anchor", u.rect.anchor);
  v.field("pivot", u.rect.pivot);
  v.field("offset", u.rect.offset);
  v.field("size", u.rect.size);
  v.field("stretch", u.rect.stretch);
  v.field("color", u.color);
}

template <class E>
void choose(FieldVisitor& v, const char* name, E& e, const std::vector<const char*>& names) {
  int i = static_cast<int>(e);
  v.choice(name, i, names);
  e = static_cast<E>(i);
}

struct BuiltinType {
  const char* name;
  std::function<std::unique_ptr<Component>()> make;
};

const std::vector<BuiltinType>& builtins() {
  static const std::vector<BuiltinType> types = {
      {"Mesh", [] { return std::make_unique<MeshRenderer>(); }},
      {"Light", [] { return std::make_unique<Light>(); }},
      {"Camera", [] { return std::make_unique<Camera>(); }},
      {"Collider", [] { return std::make_unique<ColliderComponent>(); }},
      {"CharacterMover", [] { return std::make_unique<CharacterMoverComponent>(); }},
      {"NavAgent", [] { return std::make_unique<NavAgentComponent>(); }},
      {"SoundSource", [] { return std::make_unique<SoundSourceComponent>(); }},
      {"Animator", [] { return std::make_unique<AnimatorComponent>(); }},
      {"Panel", [] { return std::make_unique<Panel>(); }},
      {"Image", [] { return std::make_unique<Image>(); }},
      {"Text", [] { return std::make_unique<Text>(); }},
      {"Button", [] { return std::make_unique<Button>(); }},
      {"Toggle", [] { return std::make_unique<ToggleComponent>(); }},
      {"Slider", [] { return std::make_unique<SliderComponent>(); }},
      {"PauseScreen", [] { return std::make_unique<PauseScreenRole>(); }},
      {"Subtitle", [] { return std::make_unique<SubtitleRole>(); }},
      {"TouchControls", [] { return std::make_unique<TouchControlsRole>(); }},
  };
  return types;
}

}  // namespace

bool isBuiltin(const std::string& type) {
  for (auto& t : builtins())
    if (type == t.name) return true;
  return false;
}

std::unique_ptr<Component> makeBuiltin(const std::string& type) {
  for (auto& t : builtins())
    if (type == t.name) return t.make();
  return nullptr;
}

void describeBuiltin(Component& c, FieldVisitor& v) {
  if (auto* m = dynamic_cast<MeshRenderer*>(&c)) {
    choose(v, "primitive", m->primitive, {"box", "plane", "sphere", "cylinder", "capsule", "quad"});
    v.field("color", m->color);
    v.field("emissive", m->emissive);
  } else if (auto* l = dynamic_cast<Light*>(&c)) {
    choose(v, "kind", l->kind, {"point", "spot", "directional"});
    v.field("color", l->color);
    v.field("intensity", l->intensity);
    v.field("range", l->range);
    v.field("spotAngle", l->spotAngle);
  } else if (auto* cam = dynamic_cast<Camera*>(&c)) {
    v.field("fieldOfView", cam->fieldOfView);
    v.field("near", cam->nearPlane);
    v.field("far", cam->farPlane);
    v.field("clearColor", cam->clearColor);
    v.field("motionBlur", cam->motionBlurOn);
    v.field("ambientOcclusion", cam->ambientOcclusionOn);
    v.field("postExposure", cam->exposure);
  } else if (auto* col = dynamic_cast<ColliderComponent*>(&c)) {
    choose(v, "shape", col->shape, {"box", "sphere", "capsule"});
    v.field("size", col->size);
    v.field("center", col->center);
    v.field("radius", col->radius);
    v.field("height", col->height);
    v.field("trigger", col->isTrigger);
    v.field("walkable", col->walkable);
  } else if (auto* mv = dynamic_cast<CharacterMoverComponent*>(&c)) {
    v.field("radius", mv->radius);
    v.field("height", mv->height);
    v.field("skin", mv->skin);
    v.field("stepOffset", mv->stepOffset);
    v.field("slopeLimit", mv->slopeLimit);
  } else if (auto* a = dynamic_cast<NavAgentComponent*>(&c)) {
    v.field("speed", a->speed);
    v.field("acceleration", a->acceleration);
    v.field("angularSpeed", a->angularSpeed);
    v.field("stoppingDistance", a->stoppingDistance);
    v.field("radius", a->radius);
    v.field("height", a->height);
  } else if (auto* s = dynamic_cast<SoundSourceComponent*>(&c)) {
    v.field("clip", s->clip);
    v.field("volume", s->volume);
    v.field("loop", s->loop);
    v.field("playOnLoad", s->playOnLoad);
    v.field("spatial", s->spatial);
    v.field("music", s->music);
    bool mute = s->muted();
    v.field("mute", mute);
    if (mute != s->muted()) s->setMute(mute);
  } else if (auto* an = dynamic_cast<AnimatorComponent*>(&c)) {
    float speed = an->speed();
    v.field("speed", speed);
    an->setSpeed(speed);
    v.field("unscaledTime", an->unscaledTime);
    json params = json::object(), states = json::array();
    v.json("params", params);
    v.json("states", states);
    // The loader turns params and states into clips once references can be resolved.
  } else if (auto* t = dynamic_cast<Text*>(&c)) {
    describeRect(*t, v);
    std::string text = t->text();
    v.field("text", text);
    t->setText(text);
    v.field("fontSize", t->fontSize);
    choose(v, "align", t->align, {"left", "center", "right"});
    v.field("box", t->box);
  } else if (auto* b = dynamic_cast<Button*>(&c)) {
    describeRect(*b, v);
    v.field("label", b->label);
    v.field("call", b->call);
    v.field("target", b->target);
  } else if (auto* tg = dynamic_cast<ToggleComponent*>(&c)) {
    describeRect(*tg, v);
    v.field("label", tg->label);
    bool on = tg->value();
    v.field("value", on);
    tg->setValue(on);
  } else if (auto* sl = dynamic_cast<SliderComponent*>(&c)) {
    describeRect(*sl, v);
    v.field("label", sl->label);
    v.field("min", sl->minValue);
    v.field("max", sl->maxValue);
    float value = sl->value();
    v.field("value", value);
    sl->setValue(value);
  } else if (auto* u = dynamic_cast<UiElement*>(&c)) {
    describeRect(*u, v);  // Panel, Image
  }
}

const char* componentFor(RefKind kind) {
  switch (kind) {
    case RefKind::Object:
      return "";
    case RefKind::Animator:
      return "Animator";
    case RefKind::Sound:
      return "SoundSource";
    case RefKind::Text:
      return "Text";
    case RefKind::Toggle:
      return "Toggle";
    case RefKind::Slider:
      return "Slider";
    case RefKind::Mover:
      return "CharacterMover";
    case RefKind::Agent:
      return "NavAgent";
    case RefKind::Camera:
      return "Camera";
  }
  return "";
}

void ErrorSink::fail(const std::string& where, const std::string& what) const {
  throw SceneError(file + ": " + jsonPath + where + ": " + what);
}

// ---- checking ----

CheckingVisitor::CheckingVisitor(
    const PlanComponent& pc, const PlanObject& owner, const std::vector<std::string>& layers,
    std::function<const PlanObject*(const std::string& field, const std::string& path)> resolve)
    : pc_(pc),
      owner_(owner),
      layers_(layers),
      resolve_(std::move(resolve)),
      err_{pc.file, pc.jsonPath} {}

const nlohmann::json* CheckingVisitor::take(const char* name) {
  taken_.insert(name);
  auto it = pc_.fields.find(name);
  return it == pc_.fields.end() ? nullptr : &*it;
}

void CheckingVisitor::finish() {
  for (auto& [key, value] : pc_.fields.items()) {
    if (key == "type" || taken_.count(key)) continue;
    std::string known;
    for (auto& t : taken_) known += (known.empty() ? "" : ", ") + t;
    err_.fail("/" + key, "unknown field of " + pc_.type +
                             (known.empty() ? " (it has no settable fields)"
                                            : " (expected one of: " + known + ")"));
  }
  (void)owner_;
}

void CheckingVisitor::field(const char* n, bool&) {
  if (auto* j = take(n); j && !j->is_boolean())
    err_.fail(std::string("/") + n, "expected true or false");
}
void CheckingVisitor::field(const char* n, int&) {
  if (auto* j = take(n); j && !j->is_number_integer())
    err_.fail(std::string("/") + n, "expected a whole number");
}
void CheckingVisitor::field(const char* n, float&) {
  if (auto* j = take(n); j && !j->is_number()) err_.fail(std::string("/") + n, "expected a number");
}
void CheckingVisitor::field(const char* n, std::string&) {
  if (auto* j = take(n); j && !j->is_string()) err_.fail(std::string("/") + n, "expected a string");
}
void CheckingVisitor::numbers(const char* n, size_t count) {
  auto* j = take(n);
  if (!j) return;
  bool ok =
      j->is_array() && j->size() == count &&
      std::all_of(j->begin(), j->end(), [](const nlohmann::json& e) { return e.is_number(); });
  if (!ok)
    err_.fail(std::string("/") + n, "expected an array of " + std::to_string(count) + " numbers");
}
void CheckingVisitor::field(const char* n, Vec2&) { numbers(n, 2); }
void CheckingVisitor::field(const char* n, Vec3&) { numbers(n, 3); }
void CheckingVisitor::field(const char* n, Vec4&) { numbers(n, 4); }
void CheckingVisitor::field(const char* n, LayerMask&) {
  auto* j = take(n);
  if (!j) return;
  if (!j->is_array()) err_.fail(std::string("/") + n, "expected an array of layer names");
  for (size_t i = 0; i < j->size(); ++i) {
    const nlohmann::json& e = (*j)[i];
    if (!e.is_string() ||
        std::find(layers_.begin(), layers_.end(), e.get<std::string>()) == layers_.end())
      err_.fail(std::string("/") + n + "/" + std::to_string(i),
                "expected the name of a layer of the scene");
  }
}
void CheckingVisitor::choice(const char* n, int&, const std::vector<const char*>& names) {
  auto* j = take(n);
  if (!j) return;
  std::string all;
  for (auto* c : names) all += std::string(all.empty() ? "" : ", ") + "\"" + c + "\"";
  if (!j->is_string() || std::none_of(names.begin(), names.end(),
                                      [&](const char* c) { return j->get<std::string>() == c; }))
    err_.fail(std::string("/") + n, "expected one of " + all);
}
void CheckingVisitor::json(const char* n, nlohmann::json&) { take(n); }
void CheckingVisitor::ref(const char* n, RefKind kind) {
  auto* j = take(n);
  if (!j || j->is_null()) return;
  if (!j->is_string())
    err_.fail(std::string("/") + n, "expected an object path (a string) or null");
  std::string path = j->get<std::string>();
  if (path.empty()) return;
  const PlanObject* target = resolve_(n, path);
  if (!target) err_.fail(std::string("/") + n, "no object at \"" + path + "\"");
  std::string need = componentFor(kind);
  if (!need.empty() && !target->hasComponent(need))
    err_.fail(std::string("/") + n, "the object at \"" + path + "\" has no " + need + " component");
}

// ---- applying ----

ApplyingVisitor::ApplyingVisitor(
    const nlohmann::json& fields, const std::vector<std::string>& layers,
    std::function<Object*(const std::string& field, const std::string& path)> resolve)
    : fields_(fields), layers_(layers), resolve_(std::move(resolve)) {}

const nlohmann::json* ApplyingVisitor::get(const char* name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &*it;
}

void ApplyingVisitor::field(const char* n, bool& v) {
  if (auto* j = get(n)) v = j->get<bool>();
}
void ApplyingVisitor::field(const char* n, int& v) {
  if (auto* j = get(n)) v = j->get<int>();
}
void ApplyingVisitor::field(const char* n, float& v) {
  if (auto* j = get(n)) v = j->get<float>();
}
void ApplyingVisitor::field(const char* n, std::string& v) {
  if (auto* j = get(n)) v = j->get<std::string>();
}
void ApplyingVisitor::field(const char* n, Vec2& v) {
  if (auto* j = get(n)) v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
}
void ApplyingVisitor::field(const char* n, Vec3& v) {
  if (auto* j = get(n)) v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()};
}
void ApplyingVisitor::field(const char* n, Vec4& v) {
  if (auto* j = get(n))
    v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), (*j)[3].get<float>()};
}
void ApplyingVisitor::field(const char* n, LayerMask& v) {
  auto* j = get(n);
  if (!j) return;
  v.bits = 0;
  for (auto& e : *j) {
    auto it = std::find(layers_.begin(), layers_.end(), e.get<std::string>());
    v.bits |= 1u << (it - layers_.begin());
  }
}
void ApplyingVisitor::choice(const char* n, int& v, const std::vector<const char*>& names) {
  if (auto* j = get(n))
    for (size_t i = 0; i < names.size(); ++i)
      if (j->get<std::string>() == names[i]) v = static_cast<int>(i);
}
void ApplyingVisitor::json(const char* n, nlohmann::json& v) {
  if (auto* j = get(n)) v = *j;
}

Object* ApplyingVisitor::target(const char* name) const {
  auto* j = get(name);
  if (!j || !j->is_string() || j->get<std::string>().empty()) return nullptr;
  return resolve_(name, j->get<std::string>());
}

template <class T, class C>
void ApplyingVisitor::wire(const char* name, Ref<T>& ref) {
  if (Object* o = target(name))
    if (C* c = o->component<C>()) ref = o->ref<T>(c);
}

void ApplyingVisitor::field(const char* n, Ref<SceneObject>& v) {
  if (Object* o = target(n)) v = o->ref<SceneObject>(o);
}
void ApplyingVisitor::field(const char* n, Ref<Animator>& v) {
  wire<Animator, AnimatorComponent>(n, v);
}
void ApplyingVisitor::field(const char* n, Ref<SoundSource>& v) {
  wire<SoundSource, SoundSourceComponent>(n, v);
}
void ApplyingVisitor::field(const char* n, Ref<TextLabel>& v) { wire<TextLabel, Text>(n, v); }
void ApplyingVisitor::field(const char* n, Ref<Toggle>& v) { wire<Toggle, ToggleComponent>(n, v); }
void ApplyingVisitor::field(const char* n, Ref<Slider>& v) { wire<Slider, SliderComponent>(n, v); }
void ApplyingVisitor::field(const char* n, Ref<CharacterMover>& v) {
  wire<CharacterMover, CharacterMoverComponent>(n, v);
}
void ApplyingVisitor::field(const char* n, Ref<NavAgent>& v) {
  wire<NavAgent, NavAgentComponent>(n, v);
}
void ApplyingVisitor::field(const char* n, Ref<PostProcess>& v) { wire<PostProcess, Camera>(n, v); }

}  // namespace dh::engine
