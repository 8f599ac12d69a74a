/*
 * Turns the JSON fields of a scene's components into live members, in two passes over the same
 * kind of field calls. CheckingVisitor compares each field with the expected type and range and
 * throws a SceneError naming the file and JSON path; ApplyingVisitor then copies the values and
 * does almost no checking itself, so it needs fields that have passed the first. Both find what a
 * reference may point at through handleKind. Tables built once from compile-time type lists supply
 * the built-in components and the reference kinds.
 */
#include "engine/scene/Fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/Object.h"
#include "engine/scene/Limits.h"
#include "engine/scene/SceneLibrary.h"

namespace dh::engine {

using nlohmann::json;

// ---- built-in components ----

namespace {

struct BuiltinType {
  const char* name;
  std::unique_ptr<Component> (*make)();
};

template <class... C>
std::vector<BuiltinType> builtinTypes(TypeList<C...>) {
  // The pack expands to one entry for each type in the list; a lambda without captures converts to
  // the plain function pointer that make holds.
  return {{C::kType, []() -> std::unique_ptr<Component> { return std::make_unique<C>(); }}...};
}

// By name: a scene names a built-in component for each of its thousand-odd components.
const std::unordered_map<std::string_view, const BuiltinType*>& builtins() {
  static const std::vector<BuiltinType> types = builtinTypes(BuiltinComponents{});
  // The map points into types, which therefore has to be built first and never change afterwards.
  // Should two types share a name, emplace keeps the earlier one.
  static const std::unordered_map<std::string_view, const BuiltinType*> byName = [] {
    std::unordered_map<std::string_view, const BuiltinType*> m;
    for (auto& t : types) m.emplace(t.name, &t);
    return m;
  }();
  return byName;
}

template <class S>
HandleKind kindOf() {
  using H = typename S::HandleType;
  using C = typename S::ComponentType;
  // The cast to H* comes before the conversion to void*, because the H part of a component may lie
  // at another address than the C it belongs to, and whoever gets the void* can only take it for
  // an H.
  return {&typeid(H), C::kType, [](Object& o) -> void* {
            C* c = o.component<C>();
            return c ? static_cast<H*>(c) : nullptr;
          }};
}

template <class... S>
std::vector<HandleKind> handleKinds(TypeList<S...>) {
  // The first entry serves references to the object itself: its component name is empty, which
  // CheckingVisitor::reference reads as "any object will do", and its find always succeeds.
  return {
      {&typeid(SceneObject), "", [](Object& o) -> void* { return static_cast<SceneObject*>(&o); }},
      kindOf<S>()...};
}

}  // namespace

bool isBuiltin(const std::string& type) { return builtins().count(type) > 0; }

// Each call makes a new component that the caller owns; an unknown name gives null rather than an
// error.
std::unique_ptr<Component> makeBuiltin(const std::string& type) {
  auto it = builtins().find(type);
  return it == builtins().end() ? nullptr : it->second->make();
}

const HandleKind* handleKind(const std::type_info& type) {
  static const std::vector<HandleKind> kinds = handleKinds(HandleTargets{});
  // The type_info objects are compared by value, not by address, since one type may have more than
  // one of them in a program.
  for (auto& k : kinds)
    if (*k.type == type) return &k;
  return nullptr;
}

// This never returns, and the checks below count on it: after a failed type test they go on to
// read the value as that type. `where` starts with a slash and extends the component's own JSON
// path.
void ErrorSink::fail(const std::string& where, const std::string& what) const {
  throw SceneError(file + ": " + jsonPath + where + ": " + what);
}

// ---- checking ----

CheckingVisitor::CheckingVisitor(
    const PlanComponent& pc, const PlanObject& owner, const std::vector<std::string>& layers,
    std::function<const PlanObject*(const std::string& field, const std::string& path)> resolve)
    : pc_(pc),
      fields_(pc.fields()),
      owner_(owner),
      layers_(layers),
      resolve_(std::move(resolve)),
      err_{pc.file, pc.jsonPath} {}

// The name is recorded even when the field is absent, so that finish() can list it among the
// expected ones. Taking a name twice does no harm, because finish() removes duplicates.
const nlohmann::json* CheckingVisitor::take(const char* name) {
  taken_.emplace_back(name);
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &*it;
}

// Must run after all the component's fields have been visited, as a field not yet taken would be
// reported as unknown. The first unknown key throws; "type" is exempt because it names the
// component and is no field.
void CheckingVisitor::finish() {
  for (const auto& item : fields_.items()) {
    const std::string& key = item.key();
    if (key == "type" ||
        std::any_of(taken_.begin(), taken_.end(), [&](const std::string& t) { return t == key; }))
      continue;
    const std::set<std::string> sorted(taken_.begin(), taken_.end());
    std::string known;
    for (auto& t : sorted) known += (known.empty() ? "" : ", ") + t;
    err_.fail("/" + key, "unknown field of " + pc_.type +
                             (known.empty() ? " (it has no settable fields)"
                                            : " (expected one of: " + known + ")"));
  }
}

// As in the other checks, an absent field is accepted and the member itself is not written, which
// is why the parameter has no name.
void CheckingVisitor::field(const char* n, bool&) {
  if (auto* j = take(n); j && !j->is_boolean())
    err_.fail(std::string("/") + n, "expected true or false");
}
// A whole number past 32 bits would wrap: it is refused with the wrong types.
static bool fitsInt(const nlohmann::json& j) {
  // The unsigned case has to come first: is_number_integer() is also true for unsigned values, and
  // a huge one read as int64 could turn negative and pass. 2147483647 fits, 2147483648 does not,
  // and 2.0 is refused because it is stored as a floating-point number.
  if (j.is_number_unsigned())
    return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (!j.is_number_integer()) return false;
  const auto v = j.get<std::int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

void CheckingVisitor::field(const char* n, int&) {
  if (auto* j = take(n); j && !fitsInt(*j))
    err_.fail(std::string("/") + n, "expected a whole number of 32 bits");
}
void CheckingVisitor::field(const char* n, float&) {
  if (auto* j = take(n); j && !j->is_number()) err_.fail(std::string("/") + n, "expected a number");
}
void CheckingVisitor::field(const char* n, std::string&) {
  auto* j = take(n);
  if (!j) return;
  if (!j->is_string()) err_.fail(std::string("/") + n, "expected a string");
  // A line far past any the game shows would cost its first drawing dearly.
  if (j->get_ref<const std::string&>().size() > kMaxFieldText)
    err_.fail(std::string("/") + n,
              "a text of at most " + std::to_string(kMaxFieldText) + " bytes is expected");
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
  // An empty list passes and later gives a mask with no layers. A bad entry is reported by its
  // index, counted from 0.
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
// Any value passes here; taking the name only keeps finish() from calling the field unknown.
void CheckingVisitor::json(const char* n) { take(n); }

namespace {
std::string number(float x) {
  // to_string writes six decimals, so there is always a point to stop the trimming of zeros: 2.5
  // goes from "2.500000" to "2.5", and 10 from "10.000000" through "10." to "10".
  std::string s = std::to_string(x);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

void CheckingVisitor::field(const char* n, float& v, float least, float most) {
  // The plain overload goes first and throws on a wrong type, so the range test below only sees
  // numbers. Both ends of the range are allowed.
  field(n, v);
  if (auto* j = take(n); j && !(j->get<double>() >= least && j->get<double>() <= most))
    err_.fail(std::string("/") + n,
              "expected a number from " + number(least) + " to " + number(most));
}
void CheckingVisitor::field(const char* n, int& v, int least, int most) {
  field(n, v);
  if (auto* j = take(n); j && !(j->get<long long>() >= least && j->get<long long>() <= most))
    err_.fail(std::string("/") + n, "expected a whole number from " + std::to_string(least) +
                                        " to " + std::to_string(most));
}
void CheckingVisitor::field(const char* n, std::string& v, size_t most) {
  // The general limit kMaxFieldText applies first, so a larger `most` does not allow a longer
  // text.
  field(n, v);
  if (auto* j = take(n); j && j->get_ref<const std::string&>().size() > most)
    err_.fail(std::string("/") + n,
              "expected a text of at most " + std::to_string(most) + " bytes");
}
void CheckingVisitor::points(const char* n, std::vector<Vec3>&, int dims, size_t least, size_t most,
                             float bound) {
  auto* j = take(n);
  if (!j) return;
  const std::string what = "expected from " + std::to_string(least) + " to " +
                           std::to_string(most) + " points of " + std::to_string(dims) +
                           " numbers each, within ±" + number(bound);
  if (!j->is_array() || j->size() < least || j->size() > most)
    err_.fail(std::string("/") + n, what);
  for (size_t i = 0; i < j->size(); ++i) {
    const nlohmann::json& p = (*j)[i];
    // The order of the tests matters: the elements are looked at only once p is known to be an
    // array of the right length, and e is read as a number only once it is one.
    const bool ok = p.is_array() && p.size() == static_cast<size_t>(dims) &&
                    std::all_of(p.begin(), p.end(), [&](const nlohmann::json& e) {
                      return e.is_number() && std::abs(e.get<double>()) <= bound;
                    });
    if (!ok) err_.fail(std::string("/") + n + "/" + std::to_string(i), what);
  }
}
void CheckingVisitor::reference(const char* n, const RefField& ref, bool required) {
  // Looked up before the field is read, so a reference type without an entry in the table fails
  // even in a scene that leaves the field out.
  const HandleKind* kind = handleKind(ref.type());
  if (!kind)
    err_.fail(std::string("/") + n,
              std::string("no built-in component serves a reference of type ") + ref.type().name());
  std::string need = kind->component;
  auto* j = take(n);
  std::string path = j && j->is_string() ? j->get<std::string>() : "";
  // Any value that is not a string has given an empty path above, so this test has to come before
  // the empty case, or a number would pass for a reference left empty.
  if (j && !j->is_null() && !j->is_string())
    err_.fail(std::string("/") + n, "expected an object path (a string) or null");
  if (path.empty()) {
    // An empty required reference does not throw: the message is stored in unwired for the caller
    // and checking goes on. Only the first one is kept.
    if (required && unwired.empty())
      unwired = err_.file + ": " + err_.jsonPath + "/" + n + ": " + pc_.type + " on \"" +
                owner_.path() + "\" leaves this required reference empty (expected the path of " +
                (need.empty() ? "an object" : "an object with a " + need + " component") + ")";
    return;
  }
  const PlanObject* target = resolve_(n, path);
  if (!target) err_.fail(std::string("/") + n, "no object at \"" + path + "\"");
  if (!need.empty() && !target->hasComponent(need))
    err_.fail(std::string("/") + n, "the object at \"" + path + "\" has no " + need + " component");
}

// ---- applying ----

ApplyingVisitor::ApplyingVisitor(
    const nlohmann::json& fields, const std::vector<std::string>& layers,
    std::function<Object*(const std::string& field, const std::string& path)> resolve)
    : fields_(fields), layers_(layers), resolve_(std::move(resolve)) {}

// Null means the scene does not set the field; the callers then leave the member alone, so it
// keeps the value it already had.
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
  if (auto* j = get(n)) v = asFloat(*j);
}
void ApplyingVisitor::field(const char* n, std::string& v) {
  if (auto* j = get(n)) v = j->get<std::string>();
}
void ApplyingVisitor::field(const char* n, Vec2& v) {
  // Indexing a const JSON array does not check the bounds, so the element count that
  // CheckingVisitor::numbers enforces is what makes these reads valid.
  if (auto* j = get(n)) v = {asFloat((*j)[0]), asFloat((*j)[1])};
}
void ApplyingVisitor::field(const char* n, Vec3& v) {
  if (auto* j = get(n)) v = {asFloat((*j)[0]), asFloat((*j)[1]), asFloat((*j)[2])};
}
void ApplyingVisitor::field(const char* n, Vec4& v) {
  if (auto* j = get(n))
    v = {asFloat((*j)[0]), asFloat((*j)[1]), asFloat((*j)[2]), asFloat((*j)[3])};
}
void ApplyingVisitor::field(const char* n, LayerMask& v) {
  auto* j = get(n);
  if (!j) return;
  // The list replaces the mask the member had instead of adding to it. A layer's position in
  // layers_ is its bit: with layers A, B, C the list ["A", "C"] gives 1 | 4 = 5.
  v.bits = 0;
  for (auto& e : *j) {
    auto it = std::find(layers_.begin(), layers_.end(), e.get<std::string>());
    v.bits |= 1u << (it - layers_.begin());
  }
}
// The stored value is the position of the text in names, so reordering that list changes the
// number a scene's text stands for.
void ApplyingVisitor::choice(const char* n, int& v, const std::vector<const char*>& names) {
  if (auto* j = get(n))
    for (size_t i = 0; i < names.size(); ++i)
      if (j->get<std::string>() == names[i]) v = static_cast<int>(i);
}
void ApplyingVisitor::points(const char* n, std::vector<Vec3>& v, int dims, size_t, size_t, float) {
  auto* j = get(n);
  if (!j) return;
  // The scene's list replaces any default points. With two dimensions z is filled in, so [1, 2]
  // becomes (1, 2, 0).
  v.clear();
  for (auto& p : *j)
    v.emplace_back(p[0].get<float>(), p[1].get<float>(), dims > 2 ? p[2].get<float>() : 0.0f);
}
Object* ApplyingVisitor::target(const char* name) const {
  auto* j = get(name);
  // Absent, null and "" all mean no target, the same cases that CheckingVisitor::reference treats
  // as empty.
  if (!j || !j->is_string() || j->get<std::string>().empty()) return nullptr;
  return resolve_(name, j->get<std::string>());
}

void ApplyingVisitor::reference(const char* n, const RefField& ref, bool) {
  const HandleKind* kind = handleKind(ref.type());
  Object* o = target(n);
  if (!kind || !o) return;
  // The void* is right for ref only because kind was looked up by ref's own type. Where the object
  // lacks the component, ref stays as it was.
  if (void* t = kind->find(*o)) ref.assign(t, o->life());
}

}  // namespace dh::engine
