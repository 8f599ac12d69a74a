// Preparing a scene: its file read, prefabs expanded into one plan, and every check run, before
// anything exists in the world.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/nav/NavSettingsFile.h"
#include "engine/prefs/StoredJson.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Limits.h"
#include "engine/scene/PlainJson.h"
#include "engine/scene/ScenePhases.h"

namespace dh::engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// An empty `where` stands for the document's root and is shown as "/", as in "a.json: /: expected
// a JSON object".
[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
  throw SceneError(file + ": " + (where.empty() ? "/" : where) + ": " + what);
}

std::pair<size_t, size_t> lineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

// "file:line:col: what" for an error the JSON library raised while reading `text`, placed at the
// token it quotes ("number overflow parsing '1e400'") when there is one.
std::string readError(const std::string& path, const std::string& text, std::string what) {
  // Drops the library's own tag: "[json.exception.out_of_range.406] number overflow parsing
  // '1e400'" keeps only what follows the bracket and space.
  if (auto bracket = what.find("] ");
      what.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos)
    what = what.substr(bracket + 2);
  std::string where;
  auto open = what.find('\''), close = what.rfind('\'');
  // Needs at least one character between the quotes; without a quoted token, or when the text does
  // not hold it, the message carries the path alone.
  if (open != std::string::npos && close > open + 1)
    if (auto at = text.find(what.substr(open + 1, close - open - 1)); at != std::string::npos) {
      auto [line, col] = lineAndColumn(text, at);
      where = ":" + std::to_string(line) + ":" + std::to_string(col);
    }
  return path + where + ": " + what;
}

// `key` is joined to `where` only on failure, so a good vector costs no string.
Vec3 vec3(const json& j, const std::string& file, const std::string& where, const char* key = "") {
  if (!j.is_array() || j.size() != 3 ||
      !std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); }))
    fail(file, where + key, "expected an array of 3 numbers");
  return {asFloat(j[0]), asFloat(j[1]), asFloat(j[2])};
}

// "where/list/i", the JSON path of an element of a list, in one allocation.
std::string pathTo(const std::string& where, std::string_view list, size_t i) {
  // The largest 64-bit index has 20 digits, so the conversion cannot run out of room and its error
  // code may be ignored.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, i);
  (void)ec;
  std::string at;
  // Reserves the exact final length: "/objects/2", "/children/" and 3 make
  // "/objects/2/children/3".
  at.reserve(where.size() + list.size() + static_cast<size_t>(end - digits));
  at.append(where).append(list).append(digits, end);
  return at;
}

// The member `key` of the object `j`, or null.
const json* member(const json& j, const char* key) {
  // The pointer leads into `j` itself, so it holds only while that JSON is alive and its member is
  // not removed.
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// The keys an object (or an override of one) may hold, found in one pass over its members.
enum Key {
  // The order matters: kKeyNames is indexed by these values, and kObjectKeys takes the ones before
  // kSet. A new key needs its name at the same place in the table, and must stand before kSet if
  // plain objects may use it.
  kName,
  kTag,
  kLayer,
  kActive,
  kPosition,
  kRotation,
  kScale,
  kComponents,
  kChildren,
  kPrefab,
  kOverrides,
  kSet,
  kKeyCount
};
constexpr std::string_view kKeyNames[kKeyCount] = {
    "name",  "tag",        "layer",    "active", "position",  "rotation",
    "scale", "components", "children", "prefab", "overrides", "set"};
// kSet is 11, so this is 2047: bits 0 to 10 set, which is each key from kName to kOverrides.
constexpr unsigned kObjectKeys = (1u << kSet) - 1;
// An override may add "set" but may not hold "prefab" or "overrides", so an instance cannot swap
// the prefab of an object inside it.
constexpr unsigned kOverrideKeys = (1u << kName) | (1u << kTag) | (1u << kLayer) | (1u << kActive) |
                                   (1u << kPosition) | (1u << kRotation) | (1u << kScale) |
                                   (1u << kComponents) | (1u << kChildren) | (1u << kSet);

struct Members {
  // Null means the key is absent. A key written with a JSON null still has a pointer here, so it
  // reaches the type checks and is refused there.
  const json* at[kKeyCount] = {};
  const json* operator[](Key k) const { return at[k]; }
};

// The members of the object `j` by key; the first key outside `allowed` (in the order the
// object lists them) is returned in `unknown`.
Members members(const json& j, unsigned allowed, const std::string*& unknown) {
  // On an unknown key the result is only partly filled, so callers must look at `unknown` before
  // using it. `unknown` points at the key inside `j`, not at a copy.
  Members m;
  unknown = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    int k = 0;
    while (k < kKeyCount && kKeyNames[k] != key) ++k;
    // A known key that is not allowed here counts as unknown too, such as "set" in a plain object.
    if (k == kKeyCount || !(allowed & (1u << k))) {
      unknown = &key;
      return m;
    }
    m.at[k] = &*it;
  }
  return m;
}

// What is wrong with an object's name, or "": a path names objects by their names, so a name
// is never empty, holds no '/', and is not "." or "..".
std::string objectNameProblem(const std::string& name) {
  if (name.empty()) return "expected a name";
  if (name.find('/') != std::string::npos) return "a name may not contain '/'";
  if (name == "." || name == "..") return "\"" + name + "\" is not a name (it is a step of a path)";
  return "";
}

}  // namespace

// Follows one step at a time from this object. Empty steps and "." stay where they are, so "a//b"
// and "a/./b" both mean "a/b". A ".." is looked up as a child's name, which no checked name can
// match, so it gives null.
PlanObject* PlanObject::findPath(const std::string& p) const {
  const PlanObject* o = this;
  std::string_view rest(p);
  while (o && !rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // After the last step nothing is left, which ends the loop; a step that finds no child ends it
    // as well, with null.
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (!part.empty() && part != ".") o = o->child(part);
  }
  // Lets one const method serve both the checks, which only look, and the overrides, which change
  // the object found.
  return const_cast<PlanObject*>(o);
}

std::string PlanObject::path() const {
  // The root adds nothing, so a top-level "House" is just "House" and its child "Door" is
  // "House/Door".
  if (!parent) return "";
  std::string up = parent->path();
  return up.empty() ? name : up + "/" + name;
}

// Kept by the path as given. A file that cannot be read or parsed throws before it is stored, so a
// later call tries it again; one that was stored is not read from disk again.
const std::shared_ptr<const SceneLibrary::File>& SceneLibrary::file(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": the file cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  auto f = std::make_unique<File>();
  f->path = path;
  try {
    // Deep nesting would overflow the stack later, in copies and dumps: refuse it while parsing.
    // The guard slows the parser down, and only a file whose brackets nest that deep can trip
    // it, so the others are parsed without it, and most of them by the quick reader.
    if (jsonNesting(text) <= kMaxDepth) {
      // A failed quick read leaves the root unspecified, and the full parse then replaces it
      // whole.
      if (!readPlainJson(text, f->root)) f->root = json::parse(text);
    } else {
      json::parser_callback_t depthGuard = [&](int depth, json::parse_event_t, json&) {
        // SceneError is not one of the library's exceptions, so it passes the handlers below with
        // its own message.
        if (depth > kMaxDepth)
          throw SceneError(path + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
      };
      f->root = json::parse(text, depthGuard);
    }
  } catch (const json::parse_error& e) {
    auto [line, col] = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string what = e.what();
    auto colon = what.rfind(": ");
    throw SceneError(
        path + ":" + std::to_string(line) + ":" + std::to_string(col) +
        ": malformed JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2)));
  } catch (const json::exception& e) {
    // Anything else the library refuses while reading (a number too large for a double).
    throw SceneError(readError(path, text, e.what()));
  }
  // Callers go on to look members up by key, so an array or a bare value is refused here, for
  // scenes, prefabs and the game file alike.
  if (!f->root.is_object()) fail(path, "", "expected a JSON object");
  // The reference returned is to the map's own entry, which stays in place while other files are
  // added; plans rely on this when they keep pointers to a file's path and JSON.
  return files_[path] = std::move(f);
}

namespace {

// Turns JSON into plan objects, recursing through children and prefabs. An instance is layered:
// the prefab's root is read into the object first, then the instance's own keys on top of it, then
// its overrides.
struct Expander {
  // The prefab's JSON, and in `shownPath` its file's path (kept by the library, as every path
  // a plan holds).
  std::function<const json&(const std::string& prefab, const std::string*& shownPath)> loadPrefab;
  std::vector<std::string> stack;  // prefabs being expanded, to catch cycles
  // One budget serves the whole scene, prefabs included, and is charged before the objects or
  // components it counts are added to the plan.
  ExpansionBudget budget;

  // Reads one object (and its subtree) from `j`; `base` is the root that relative references
  // in this file start from.
  void read(const json& j, const std::string& file, const std::string& where, PlanObject& out,
            const PlanObject* base) {
    if (!j.is_object()) fail(file, where, "expected an object");
    const std::string* unknown;
    // Gathers the members once, so the steps below can take them in the order they need, whatever
    // order the file lists them in.
    const Members m = members(j, kObjectKeys, unknown);
    if (unknown)
      fail(file, where + "/" + *unknown,
           "unknown object key (expected name, tag, layer, active, position, rotation, scale, "
           "components, children, prefab or overrides)");
    // FilePath keeps the address of `file`, not its text, so callers must pass a string that
    // outlives the plan, such as the path stored in a File.
    out.file = file;
    out.jsonPath = where;
    if (const json* prefab = m[kPrefab]) {
      const json& p = *prefab;
      if (!p.is_string()) fail(file, where + "/prefab", "expected a prefab name");
      const std::string& name = p.get_ref<const std::string&>();
      if (auto why = nameProblem(name); !why.empty()) fail(file, where + "/prefab", why);
      // If A holds B and B holds A, the inner A is met while the stack is A, B and is refused;
      // without this the expansion would never end. The same prefab used twice side by side is
      // fine, as its name has been popped in between.
      if (std::find(stack.begin(), stack.end(), name) != stack.end())
        fail(file, where + "/prefab", "prefab \"" + name + "\" includes itself");
      const std::string* shownPath = nullptr;
      const json& pj = loadPrefab(name, shownPath);
      const std::string& shown = *shownPath;
      const json* root = member(pj, "root");
      if (!root) fail(shown, "", "expected a \"root\" object");
      stack.push_back(name);
      // The prefab's root is read into `out` itself, not into a child, and `out` becomes the base,
      // so relative references written in the prefab start at this instance.
      read(*root, shown, "/root", out, &out);
      stack.pop_back();
      // Reading the prefab pointed these at the prefab's file; they go back to the instance, so
      // that later errors about the object name the place that put it there.
      out.file = file;
      out.jsonPath = where;
    }
    if (const json* name = m[kName]) {
      if (!name->is_string()) fail(file, where + "/name", "expected a string");
      out.name = name->get_ref<const std::string&>();
    }
    // Tested after the prefab is read, because an instance may leave its name out and keep the one
    // its prefab gives.
    if (out.name.empty()) fail(file, where, "expected a \"name\"");
    if (auto why = objectNameProblem(out.name); !why.empty()) fail(file, where + "/name", why);
    // The order counts: the instance's own components and children are added behind the prefab's,
    // and the overrides come last, so their paths can reach those children too.
    readCommon(m, file, where, out, base);
    if (const json* children = m[kChildren]) readChildren(*children, file, where, out, base);
    if (const json* overrides = m[kOverrides])
      applyOverrides(*overrides, file, where + "/overrides", out, base);
  }

  void readChildren(const json& ch, const std::string& file, const std::string& where,
                    PlanObject& out, const PlanObject* base) {
    if (!ch.is_array()) fail(file, where + "/children", "expected an array of objects");
    // A prefab may already have given this object children, so the new ones are counted on top of
    // them.
    out.children.reserve(out.children.size() + ch.size());
    for (size_t i = 0; i < ch.size(); ++i) {
      const std::string at = pathTo(where, "/children/", i);
      budget.take(file, at, stack);
      auto child = std::make_unique<PlanObject>();
      child->parent = &out;
      // The base is passed down unchanged: objects nested in one file share that file's root as
      // the start of their relative references, however deep they lie.
      read(ch[i], file, at, *child, base);
      out.children.push_back(std::move(child));
    }
  }

  // Shared by plain objects and overrides. A key that is absent changes nothing, so the value from
  // the prefab, or the default, stays. Components are added to those already there and never
  // replace them.
  void readCommon(const Members& m, const std::string& file, const std::string& where,
                  PlanObject& out, const PlanObject* base) {
    if (const json* tag = m[kTag]) {
      if (!tag->is_string()) fail(file, where + "/tag", "expected a string");
      out.tag = tag->get_ref<const std::string&>();
    }
    if (const json* layer = m[kLayer]) {
      if (!layer->is_string()) fail(file, where + "/layer", "expected a layer name");
      out.layer = layer->get_ref<const std::string&>();
    }
    if (const json* active = m[kActive]) {
      if (!active->is_boolean()) fail(file, where + "/active", "expected true or false");
      out.active = active->get<bool>();
    }
    if (const json* v = m[kPosition]) out.position = vec3(*v, file, where, "/position");
    if (const json* v = m[kRotation]) out.rotation = vec3(*v, file, where, "/rotation");
    if (const json* v = m[kScale]) out.scale = vec3(*v, file, where, "/scale");
    if (const json* components = m[kComponents]) {
      const json& cs = *components;
      if (!cs.is_array()) fail(file, where + "/components", "expected an array of components");
      // The whole list is charged at once, before room is made for it.
      budget.takeComponents(cs.size(), file, where + "/components", stack);
      out.components.reserve(out.components.size() + cs.size());
      for (size_t i = 0; i < cs.size(); ++i) {
        std::string at = pathTo(where, "/components/", i);
        const json* type = cs[i].is_object() ? member(cs[i], "type") : nullptr;
        if (!type || !type->is_string())
          fail(file, at, "expected a component object with a \"type\"");
        // `written` points into the parsed file instead of copying it, which is why a prepared
        // scene also holds on to the files it came from. `base` is the root of the file the
        // component is written in.
        out.components.push_back(
            {type->get_ref<const std::string&>(), &cs[i], {}, file, std::move(at), base, {}});
      }
    }
  }

  // Each path starts at the instance and is looked up after the entries before it were applied, so
  // a name set by one entry is the name later paths have to use.
  void applyOverrides(const json& ov, const std::string& file, const std::string& where,
                      PlanObject& root, const PlanObject* base) {
    if (!ov.is_object()) fail(file, where, "expected an object of paths");
    for (auto& [path, body] : ov.items()) {
      std::string at = where + "/" + path;
      // An empty path is the instance's own object. `target` may lie deep inside the expanded
      // prefab, among objects read from another file.
      PlanObject* target = root.findPath(path);
      if (!target) fail(file, at, "no object \"" + path + "\" in the prefab");
      if (!body.is_object()) fail(file, at, "expected an object");
      const std::string* unknown;
      const Members m = members(body, kOverrideKeys, unknown);
      if (unknown)
        fail(file, at + "/" + *unknown,
             "unknown override key (expected name, tag, layer, active, position, rotation, "
             "scale, components, children or set)");
      if (const json* name = m[kName]) {
        if (!name->is_string()) fail(file, at + "/name", "expected a string");
        if (auto why = objectNameProblem(name->get_ref<const std::string&>()); !why.empty())
          fail(file, at + "/name", why);
        target->name = name->get_ref<const std::string&>();
      }
      // Components listed here are added to the target with this file's root as their base, unlike
      // the ones the prefab gave it.
      readCommon(m, file, at, *target, base);
      // Objects added inside the prefab (what the player carries, on his camera) are this file's.
      if (const json* children = m[kChildren]) readChildren(*children, file, at, *target, base);
      // A transform set here is this file's: a bound it breaks is reported here.
      if (m[kPosition] || m[kRotation] || m[kScale]) {
        // Only overrides set these two, so an object whose transform was never overridden keeps
        // them empty.
        target->placedIn = file;
        target->placedAt = at;
      }
      if (const json* setFields = m[kSet]) {
        const json& set = *setFields;
        if (!set.is_object()) fail(file, at + "/set", "expected an object of component types");
        for (auto& [key, fields] : set.items()) {
          const std::string& type = key;  // named: a lambda may not capture a binding (clang 14)
          // Takes the first component of that type; when the object has several, the others cannot
          // be reached by "set".
          auto it = std::find_if(target->components.begin(), target->components.end(),
                                 [&](const PlanComponent& c) { return c.type == type; });
          if (it == target->components.end())
            fail(file, at + "/set/" + type, "the object has no " + type + " component");
          if (!fields.is_object()) fail(file, at + "/set/" + type, "expected an object of fields");
          // The first edit copies the component's JSON and later ones change that copy. The parsed
          // file is shared by the other instances of the prefab and must stay as written.
          json& edited = it->editFields();
          for (auto& [k, v] : fields.items()) {
            // The field is replaced whole, not merged: an array or object set here drops what the
            // prefab had under that key.
            edited[k] = v;
            // References set here are written in this file, so they start from its root.
            it->fieldBase[k] = base;
          }
          // From here on errors about this component name the override, even those about fields
          // that still come from the prefab.
          it->file = file;
          it->jsonPath = at + "/set/" + type;
        }
      }
    }
  }
};

}  // namespace

std::unique_ptr<PlanObject> SceneLibrary::plan(const std::string& scene,
                                               std::vector<std::shared_ptr<const void>>& read) {
  // Checked before the name is made part of a path.
  if (auto why = nameProblem(scene); !why.empty())
    throw SceneError((fs::path(dataDir_) / "scenes").string() + ": " + why);
  std::string path = (fs::path(dataDir_) / "scenes" / (scene + ".json")).string();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw SceneError(path + ": no scene named \"" + scene + "\"");
  const File& f = *file(path);
  // The second call finds the file already stored. The copy in `read` shares ownership, so the
  // JSON the components point into lasts as long as the prepared scene.
  read.push_back(file(path));
  auto root = std::make_unique<PlanObject>();
  // The root stands for the scene itself: no name, no parent, and paths leave it out.
  root->name = "";
  root->file = f.path;
  for (auto& [key, value] : f.root.items())
    if (key != "settings" && key != "objects")
      fail(path, "/" + key, "unknown key (expected settings or objects)");
  Expander ex;
  // Each prefab is looked up once a load, however many times the scene places it.
  std::map<std::string, const File*, std::less<>> prefabs;
  ex.loadPrefab = [&](const std::string& name, const std::string*& shown) -> const json& {
    // A repeated prefab is answered from this map, which also keeps `read` to one entry per
    // prefab.
    if (auto it = prefabs.find(name); it != prefabs.end()) {
      shown = &it->second->path;
      return it->second->root;
    }
    const std::string where = (fs::path(dataDir_) / "prefabs" / (name + ".json")).string();
    std::error_code e;
    if (!fs::is_regular_file(where, e))
      throw SceneError(path + ": no prefab named \"" + name + "\" (" + where + ")");
    // A plain pointer is enough, since the library keeps the file it has stored.
    const File* pf = file(where).get();
    read.push_back(file(where));
    prefabs.emplace(name, pf);
    shown = &pf->path;
    return pf->root;
  };
  if (f.root.contains("objects")) {
    const json& objs = f.root["objects"];
    if (!objs.is_array()) fail(path, "/objects", "expected an array of objects");
    for (size_t i = 0; i < objs.size(); ++i) {
      // Charged before the object is made, as readChildren() does for nested ones.
      ex.budget.take(path, "/objects/" + std::to_string(i), ex.stack);
      auto o = std::make_unique<PlanObject>();
      o->parent = root.get();
      // Passes `f.path`, not the local `path`: the plan keeps the address, and the local string is
      // gone when this function returns. The scene root is the base for references written in the
      // scene file.
      ex.read(objs[i], f.path, "/objects/" + std::to_string(i), *o, root.get());
      root->children.push_back(std::move(o));
    }
  }
  return root;
}

namespace {

// Starts from the defaults, so a scene without settings, or one that leaves some out, keeps them.
// Settings are read from the scene file alone; a prefab's "settings" are not looked at.
SceneSettings readSettings(const json& root, const std::string& file) {
  SceneSettings s;
  if (!root.contains("settings")) return s;
  const json& j = root["settings"];
  if (!j.is_object()) fail(file, "/settings", "expected an object");
  for (auto& [key, value] : j.items()) {
    std::string at = "/settings/" + key;
    if (key == "ambient") {
      s.ambient = vec3(value, file, at);
    } else if (key == "fogColor") {
      s.fogColor = vec3(value, file, at);
    } else if (key == "fogDensity") {
      if (!value.is_number()) fail(file, at, "expected a number");
      s.fogDensity = asFloat(value);
    } else if (key == "layers") {
      // The size is tested before the elements, so an empty list is refused rather than passing
      // for want of a bad one.
      if (!value.is_array() || value.empty() || value.size() > 32 ||
          !std::all_of(value.begin(), value.end(), [](const json& e) { return e.is_string(); }))
        fail(file, at, "expected an array of 1 to 32 layer names");
      s.layers = value.get<std::vector<std::string>>();
    } else if (key == "checkpoint") {
      if (!value.is_boolean()) fail(file, at, "expected true or false");
      s.checkpoint = value.get<bool>();
    } else if (key == "endsStory") {
      if (!value.is_boolean()) fail(file, at, "expected true or false");
      s.endsStory = value.get<bool>();
    } else if (key == "navigation") {
      s.navigation = readNavSettings(value, file, at);
    } else {
      fail(file, at,
           "unknown setting (expected ambient, checkpoint, endsStory, fogColor, fogDensity, "
           "layers or navigation)");
    }
  }
  return s;
}

}  // namespace

const PlanObject* resolvePlan(const PlanObject& sceneRoot, const PlanComponent& pc,
                              const std::string& path, const std::string& field) {
  // The slash is cut off and the rest followed from the scene root, so "/" alone is the scene root
  // itself.
  if (!path.empty() && path[0] == '/') return sceneRoot.findPath(path.substr(1));
  const PlanObject* base = pc.refBase;
  // A field set by an override starts from the root of the file that set it. If a scene sets
  // "door" on a prefab's component, "Hall/Door" is looked up from the scene root, while the
  // component's other fields still start at the instance.
  if (auto it = pc.fieldBase.find(field); !field.empty() && it != pc.fieldBase.end())
    base = it->second;
  return (base ? base : &sceneRoot)->findPath(path);
}

// Splits at the first dot: "Door.Open" gives "Door" and "Open", and "A.B.C" gives "A" and "B.C".
// Without a dot both parts come out empty, which checkCall() refuses.
void splitCall(const std::string& call, std::string& cls, std::string& op) {
  auto dot = call.find('.');
  cls = dot == std::string::npos ? "" : call.substr(0, dot);
  op = dot == std::string::npos ? "" : call.substr(dot + 1);
}

namespace {

// Walks the expanded plan, so prefab contents are checked in each place they are used, with that
// place's overrides and references. It holds references to the plan and the layer list, which must
// outlive it.
struct Checker {
  const ScriptRegistry& registry;
  const PlanObject& sceneRoot;
  const std::vector<std::string>& layers;
  // The first required reference found empty; reported once the whole scene has passed.
  std::string unwired;

  // One instance of each class describes every component of its kind: describing reads
  // nothing and changes nothing.
  std::map<std::string, std::unique_ptr<Component>, std::less<>> builtinModels;
  std::map<std::string, std::unique_ptr<Script>, std::less<>> scriptModels;
  // Operation names by class, so that many calls to one class list them only once.
  std::map<std::string, std::vector<std::string>, std::less<>> operations;

  Component& builtinModel(const std::string& type) {
    auto it = builtinModels.find(type);
    if (it == builtinModels.end()) it = builtinModels.emplace(type, makeBuiltin(type)).first;
    return *it->second;
  }
  Script* scriptModel(const std::string& cls) {
    auto it = scriptModels.find(cls);
    if (it == scriptModels.end()) it = scriptModels.emplace(cls, registry.create(cls)).first;
    return it->second.get();
  }

  const std::vector<std::string>& operationsOf(const std::string& cls) {
    auto it = operations.find(cls);
    if (it == operations.end()) {
      Script* s = scriptModel(cls);
      // A class that yields no script is stored with an empty list, so any call to it fails as
      // having no such operation.
      it = operations.emplace(cls, s ? operationNames(*s) : std::vector<std::string>{}).first;
    }
    return it->second;
  }

  // "Class.Operation" on the object at `targetPath` (relative to `from`, or from the scene root
  // with a leading '/').
  void checkCall(const PlanComponent& pc, const std::string& at, const std::string& call,
                 const PlanObject* target) {
    // The call's text is judged first, then the object it is made on. `target` may be null; the
    // caller has already resolved it. Passing here means the class exists, has the operation and
    // is on the target, which is what bind() later looks for.
    std::string cls, op;
    splitCall(call, cls, op);
    if (cls.empty() || op.empty()) fail(pc.file, at, "expected \"Class.Operation\"");
    if (!registry.has(cls)) fail(pc.file, at, "unknown script class \"" + cls + "\"");
    const auto& ops = operationsOf(cls);
    if (std::find(ops.begin(), ops.end(), op) == ops.end())
      fail(pc.file, at, "script class " + cls + " has no operation \"" + op + "\"");
    if (!target) fail(pc.file, at, "no object carries the call's target");
    if (!target->hasComponent(cls))
      fail(pc.file, at, "the object \"" + target->path() + "\" carries no " + cls + " script");
  }

  // Has to cover the types buildAnimator() converts without looking; a key newly read there needs
  // its check here. Paths in the errors start from the component, so a bad loop reads
  // ".../states/0/loop".
  void checkAnimator(const PlanComponent& pc, const PlanObject& owner) {
    const json& f = pc.fields();
    if (f.contains("params")) {
      const json& p = f["params"];
      if (!p.is_object()) fail(pc.file, pc.jsonPath + "/params", "expected an object of booleans");
      for (auto& [k, v] : p.items())
        if (!v.is_boolean()) fail(pc.file, pc.jsonPath + "/params/" + k, "expected true or false");
    }
    if (!f.contains("states")) return;
    const json& states = f["states"];
    if (!states.is_array()) fail(pc.file, pc.jsonPath + "/states", "expected an array of states");
    static const std::set<std::string> stateKeys = {"name", "when",   "length",
                                                    "loop", "tracks", "events"};
    static const std::set<std::string> trackKeys = {
        "target", "property", "from", "to", "start", "duration", "amplitude", "frequency", "axis"};
    static const std::set<std::string> props = {"position",  "rotation", "scale", "color",  "alpha",
                                                "intensity", "active",   "bob",   "flicker"};
    for (size_t i = 0; i < states.size(); ++i) {
      std::string at = pc.jsonPath + "/states/" + std::to_string(i);
      const json& st = states[i];
      if (!st.is_object()) fail(pc.file, at, "expected a state object");
      for (auto& [k, v] : st.items())
        if (!stateKeys.count(k))
          fail(pc.file, at + "/" + k,
               "unknown state key (expected name, when, length, loop, tracks or events)");
      if (st.contains("when")) {
        if (!st["when"].is_object())
          fail(pc.file, at + "/when", "expected an object of parameter values");
        for (auto& [k, v] : st["when"].items())
          if (!v.is_boolean()) fail(pc.file, at + "/when/" + k, "expected true or false");
      }
      if (st.contains("name") && !st["name"].is_string())
        fail(pc.file, at + "/name", "expected a string");
      if (st.contains("length") && !st["length"].is_number())
        fail(pc.file, at + "/length", "expected a number");
      if (st.contains("loop") && !st["loop"].is_boolean())
        fail(pc.file, at + "/loop", "expected true or false");
      // Stands in for a missing list of tracks or events, so the loops below simply run no rounds.
      const json empty = json::array();
      const json& tracks = st.contains("tracks") ? st["tracks"] : empty;
      if (!tracks.is_array()) fail(pc.file, at + "/tracks", "expected an array of tracks");
      for (size_t t = 0; t < tracks.size(); ++t) {
        std::string ta = at + "/tracks/" + std::to_string(t);
        const json& tr = tracks[t];
        if (!tr.is_object()) fail(pc.file, ta, "expected a track object");
        for (auto& [k, v] : tr.items())
          if (!trackKeys.count(k)) fail(pc.file, ta + "/" + k, "unknown track key");
        // The order of the tests matters: the value is read as a string only once it is known to
        // be one.
        if (!tr.contains("property") || !tr["property"].is_string() ||
            !props.count(tr["property"].get<std::string>()))
          fail(pc.file, ta + "/property",
               "expected one of position, rotation, scale, color, alpha, intensity, active, bob, "
               "flicker");
        for (const char* arr : {"from", "to", "axis"})
          if (tr.contains(arr) &&
              (!tr[arr].is_array() || !std::all_of(tr[arr].begin(), tr[arr].end(),
                                                   [](const json& e) { return e.is_number(); })))
            fail(pc.file, ta + "/" + arr, "expected an array of numbers");
        for (const char* num : {"start", "duration", "amplitude", "frequency"})
          if (tr.contains(num) && !tr[num].is_number())
            fail(pc.file, ta + "/" + num, "expected a number");
        if (tr.contains("target")) {
          // Looked up from the animator's own object in the plan, so a track can move that object
          // or those below it.
          if (!tr["target"].is_string() || !owner.findPath(tr["target"].get<std::string>()))
            fail(pc.file, ta + "/target", "expected the path of an object below the animator's");
        }
      }
      const json& events = st.contains("events") ? st["events"] : empty;
      if (!events.is_array()) fail(pc.file, at + "/events", "expected an array of events");
      for (size_t e = 0; e < events.size(); ++e) {
        std::string ea = at + "/events/" + std::to_string(e);
        const json& ev = events[e];
        if (!ev.is_object() || !ev.contains("call") || !ev["call"].is_string())
          fail(pc.file, ea, "expected an event with \"time\" and \"call\"");
        if (ev.contains("time") && !ev["time"].is_number())
          fail(pc.file, ea + "/time", "expected a number");
        for (auto& [k, v] : ev.items())
          if (k != "time" && k != "call" && k != "target")
            fail(pc.file, ea + "/" + k, "unknown event key (expected time, call or target)");
        // An event without a target calls a script on the animator's own object.
        const PlanObject* target = &owner;
        if (ev.contains("target")) {
          if (!ev["target"].is_string()) fail(pc.file, ea + "/target", "expected an object path");
          target = resolvePlan(sceneRoot, pc, ev["target"].get<std::string>());
          if (!target)
            fail(pc.file, ea + "/target",
                 "no object at \"" + ev["target"].get<std::string>() + "\"");
        }
        checkCall(pc, ea + "/call", ev["call"].get<std::string>(), target);
      }
    }
  }

  void check(const PlanObject& o) {
    // The scene root has no parent and was not written by anyone, so its default layer need not be
    // in the scene's list.
    if (o.parent && std::find(layers.begin(), layers.end(), o.layer) == layers.end())
      fail(o.file, o.jsonPath + "/layer",
           "unknown layer \"" + o.layer + "\" (the scene's layers are listed in its settings)");
    {
      // A path step takes the first child with its name, so a second one of that name could never
      // be reached. Names are compared after overrides, so a clash made by renaming is found too.
      std::set<std::string> names;
      for (auto& c : o.children)
        if (!names.insert(c->name).second)
          fail(c->file, c->jsonPath + "/name",
               "two children of \"" + o.path() + "\" are named \"" + c->name +
                   "\"; paths must be unique");
    }
    for (auto& pc : o.components) {
      // The visitor names the field along with the path, so that a reference set by an override
      // starts from the right file.
      auto resolve = [&](const std::string& field, const std::string& p) {
        return resolvePlan(sceneRoot, pc, p, field);
      };
      CheckingVisitor v(pc, o, layers, resolve);
      // Built-in types are tried first, so a script class with the name of a built-in one is not
      // reached.
      if (isBuiltin(pc.type)) {
        builtinModel(pc.type).describe(v);
      } else if (registry.has(pc.type)) {
        scriptModel(pc.type)->describe(v);
      } else {
        fail(pc.file, pc.jsonPath + "/type", "unknown component type \"" + pc.type + "\"");
      }
      v.finish();
      // Keeps the first one found and goes on, so that a real fault further on is reported in its
      // place.
      if (unwired.empty()) unwired = v.unwired;
      if (pc.type == "Animator") checkAnimator(pc, o);
      if (pc.type == "Button" && pc.fields().contains("call")) {
        const PlanObject* target = &o;
        if (pc.fields().contains("target")) {
          // Giving the field name "target" lets an override's own base apply, as it does when the
          // button is built.
          target = resolve("target", pc.fields()["target"].get<std::string>());
          if (!target)
            fail(pc.file, pc.jsonPath + "/target",
                 "no object at \"" + pc.fields()["target"].get<std::string>() + "\"");
        }
        checkCall(pc, pc.jsonPath + "/call", pc.fields()["call"].get<std::string>(), target);
      }
    }
    // Children come after their parent's own checks, so the first fault reported follows the order
    // of the scene.
    for (auto& c : o.children) check(*c);
  }
};

}  // namespace

// Each step needs the one before: the plan gives the file to read settings from, the settings give
// the layers to check against, and bounds and costs are looked at on a plan that has passed the
// checks. A throw on the way leaves the caller with nothing.
std::shared_ptr<PreparedScene> SceneLibrary::prepare(const std::string& name) {
  auto prepared = std::make_shared<PreparedScene>();
  prepared->root = plan(name, prepared->files);
  // Refers to the path string kept with the file, not to a copy.
  const std::string& path = prepared->root->file;
  // The file is already stored from plan(), so this does not read it from disk again.
  prepared->settings = readSettings(file(path)->root, path);
  Checker checker{registry_, *prepared->root, prepared->settings.layers, {}, {}, {}, {}};
  checker.check(*prepared->root);
  // Reaching this line means the walk found no other fault, so an empty required reference is only
  // reported when the rest of the walk passed.
  if (!checker.unwired.empty()) throw SceneError(checker.unwired);
  checkWorldBounds(*prepared->root);
  checkSceneCosts(*prepared->root);
  return prepared;
}

// The prepared scene is dropped at once; only the exception matters.
void SceneLibrary::validate(const std::string& name) { prepare(name); }

bool SceneLibrary::isCheckpointScene(const std::string& name) {
  // The name has to equal one of the listed ones before a path is built from it; an unknown name
  // gives false, not an error.
  const auto names = sceneNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) return false;
  const std::string path = (fs::path(dataDir_) / "scenes" / (name + ".json")).string();
  try {
    // Prefabs and objects are not looked at, so true does not mean that the scene would pass
    // prepare(). The parsed file stays stored for a later load.
    return readSettings(file(path)->root, path).checkpoint;
  } catch (const SceneError&) {
    return false;
  }
}

}  // namespace dh::engine
