// Building a prepared scene: objects, then built-in components, scripts, animators and buttons,
// then physics. Everything was checked while preparing, so nothing here can fail.
#include <algorithm>
#include <typeinfo>

#include "engine/World.h"
#include "engine/scene/Fields.h"
#include "engine/scene/ScenePhases.h"

namespace dh::engine {

using nlohmann::json;

namespace {

// Works in passes over the plan. create() must have run for the whole scene first, since the later
// passes walk `order` and look objects up in `made`; builtins() must come before scripts(), which
// reads the flags it leaves.
struct Builder {
  World& world;
  const ScriptRegistry& registry;
  const PlanObject& sceneRoot;
  std::map<const PlanObject*, Object*> made;
  std::vector<std::pair<const PlanObject*, Object*>> order;

  // The path is followed in the plan, and the plan object found is then mapped to the world object
  // made from it. The result is null when the path leads nowhere, and also when it leads to the
  // scene root, which is never created in the world.
  Object* resolve(const PlanComponent& pc, const std::string& path, const std::string& field = "") {
    const PlanObject* p = resolvePlan(sceneRoot, pc, path, field);
    auto it = made.find(p);
    return it == made.end() ? nullptr : it->second;
  }

  // Parents come before their children, so `order` is depth first: A with child B, then C, gives
  // A, B, C.
  void create(const PlanObject& p, Object* parent) {
    Object& o = world.create(p.name, parent);
    o.setTag(p.tag);
    o.setLayer(std::max(0, world.layerIndex(p.layer)));
    o.setLocalPosition(p.position);
    o.setLocalRotation(fromEuler(p.rotation));
    o.setLocalScale(p.scale);
    o.setActiveSilently(p.active);
    made[&p] = &o;
    order.emplace_back(&p, &o);
    for (auto& c : p.children) create(*c, &o);
  }

  // Whether each component of the plan, in scene order, is a built-in one.
  std::vector<bool> builtin;

  void builtins() {
    for (auto& [p, o] : order)
      for (auto& pc : p->components) {
        // The flag is pushed before the skip, so `builtin` holds one entry per component, scripts
        // included. A built-in, a script and a built-in give true, false, true.
        builtin.push_back(isBuiltin(pc.type));
        if (!builtin.back()) continue;
        auto c = makeBuiltin(pc.type);
        ApplyingVisitor v(
            pc.fields(), world.settings().layers,
            [&](const std::string& f, const std::string& s) { return resolve(pc, s, f); });
        // By now the objects of the whole scene exist, so a reference may point to an object that
        // comes later in the file.
        o->addComponent(std::move(c))->describe(v);
      }
  }

  void scripts() {
    size_t i = 0;
    for (auto& [p, o] : order)
      for (auto& pc : p->components) {
        // The counter moves on for built-in components too; stepping it only for scripts would
        // pair the flags with the wrong components.
        if (builtin[i++]) continue;
        Script* s = o->addScript(pc.type, registry.create(pc.type));
        ApplyingVisitor v(
            pc.fields(), world.settings().layers,
            [&](const std::string& f, const std::string& path) { return resolve(pc, path, f); });
        s->describe(v);
      }
  }

  // Binds "Class.Operation" to the script on `target`.
  static void bind(Object* target, const std::string& call, Script*& script, Operation& op,
                   std::weak_ptr<Lifetime>& life) {
    std::string cls, name;
    splitCall(call, cls, name);
    // With no target, or no such script on it, the outputs not yet set keep the values they had.
    // `life` is a weak pointer, so a binding does not keep its target's lifetime object alive.
    if (!target) return;
    script = target->script(cls);
    if (!script) return;
    op = findOperation(*script, name);
    life = target->life();
  }

  // Runs after scripts(), because a call may name a script on an object anywhere in the scene and
  // bind() has to find it already there.
  void animatorsAndButtons() {
    for (auto& [p, o] : order)
      for (auto& pc : p->components) {
        if (pc.type == "Animator") buildAnimator(pc, *p, *o);
        if (pc.type == "Button") {
          auto* b = o->component<Button>();
          if (!b || b->call.empty()) continue;
          Object* target = b->target.empty() ? o : resolve(pc, b->target, "target");
          bind(target, b->call, b->script, b->op, b->life);
        }
      }
  }

  // Reads the animator's JSON directly, with conversions that throw on a wrong type; it relies on
  // checkAnimator() having accepted the same fields while the scene was prepared.
  void buildAnimator(const PlanComponent& pc, const PlanObject& p, Object& o) {
    AnimatorComponent* a = o.component<AnimatorComponent>();
    const json& f = pc.fields();
    if (f.contains("params"))
      for (auto& [k, v] : f["params"].items()) a->params[k] = v.get<bool>();
    if (!f.contains("states")) return;
    for (auto& sj : f["states"]) {
      AnimState st;
      st.name = sj.value("name", "");
      st.length = sj.value("length", 1.0f);
      st.loop = sj.value("loop", false);
      if (sj.contains("when"))
        for (auto& [k, v] : sj["when"].items()) st.conditions[k] = v.get<bool>();
      if (sj.contains("tracks"))
        for (auto& tj : sj["tracks"]) {
          AnimTrack t;
          t.target = tj.value("target", "");
          t.targetObject = t.target.empty() ? &o : o.findPath(t.target);
          t.property = tj["property"].get<std::string>();
          if (tj.contains("from")) t.from = tj["from"].get<std::vector<float>>();
          if (tj.contains("to")) t.to = tj["to"].get<std::vector<float>>();
          t.start = tj.value("start", 0.0f);
          // A track without a duration lasts as long as its state, so `st.length` has to be read
          // first: a state of length 2 gives such a track 2.
          t.duration = tj.value("duration", st.length);
          t.amplitude = tj.value("amplitude", 0.0f);
          t.frequency = tj.value("frequency", 1.0f);
          if (tj.contains("axis")) {
            auto ax = tj["axis"].get<std::vector<float>>();
            // Fewer than three numbers leave the track's default axis, and numbers past the third
            // are ignored.
            if (ax.size() >= 3) t.axis = {ax[0], ax[1], ax[2]};
          }
          st.tracks.push_back(std::move(t));
        }
      if (sj.contains("events"))
        for (auto& ej : sj["events"]) {
          AnimEvent ev;
          ev.time = ej.value("time", 0.0f);
          ev.target = ej.value("target", "");
          splitCall(ej["call"].get<std::string>(), ev.className, ev.operation);
          Object* target = ev.target.empty() ? &o : resolve(pc, ev.target);
          bind(target, ej["call"].get<std::string>(), ev.script, ev.op, ev.life);
          st.events.push_back(std::move(ev));
        }
      a->states.push_back(std::move(st));
    }
    (void)p;
  }

  void physics() {
    for (auto& [p, o] : order) {
      // The plan's type names rule out objects with neither component, so the exact type tests
      // below run on few objects.
      if (!p->hasComponent(ColliderComponent::kType) &&
          !p->hasComponent(CharacterMoverComponent::kType))
        continue;
      for (auto& c : o->components()) {
        // Both are final: their exact type tells them.
        const Component& component = *c;
        const std::type_info& type = typeid(component);
        if (type == typeid(ColliderComponent))
          world.registerCollider(static_cast<ColliderComponent&>(*c));
        else if (type == typeid(CharacterMoverComponent))
          world.registerMover(static_cast<CharacterMoverComponent&>(*c));
      }
    }
  }
};

}  // namespace

std::vector<Object*> SceneLibrary::build(const PreparedScene& scene, World& world) {
  // Settings go in first: create() looks layer names up in the world, and the field visitors are
  // handed its layer list.
  world.settings() = scene.settings;
  Builder b{world, registry_, *scene.root, {}, {}, {}};
  // The plan's root only holds the top-level objects, so these are created without a parent.
  for (auto& c : scene.root->children) b.create(*c, nullptr);
  b.builtins();
  b.scripts();
  b.animatorsAndButtons();
  b.physics();
  // Comes after physics(), once the scene's colliders are registered with the world.
  world.navigation().prepare();
  std::vector<Object*> made;
  for (auto& [p, o] : b.order) made.push_back(o);
  return made;
}

}  // namespace dh::engine
