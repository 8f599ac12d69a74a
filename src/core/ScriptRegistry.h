// The one table of script classes that scene files may name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Script.h"

namespace dh {

// Which trigger hooks a script class writes itself (bits of kTriggerEnter, ...): the engine
// tells a script of a contact only through the hooks it has.
enum TriggerHooks : unsigned {
  kTriggerEnter = 1,
  kTriggerStay = 2,
  kTriggerExit = 4,
  kAllTriggerHooks = 7
};

template <class S>
constexpr unsigned triggerHooksOf() {
  using Hook = void (Script::*)(Collider&);
  // A class that declares none of them (nor does any class between it and Script) names the
  // base's own, which do nothing.
  unsigned h = 0;
  if (!std::is_same_v<decltype(&S::onTriggerEnter), Hook>) h |= kTriggerEnter;
  if (!std::is_same_v<decltype(&S::onTriggerStay), Hook>) h |= kTriggerStay;
  if (!std::is_same_v<decltype(&S::onTriggerExit), Hook>) h |= kTriggerExit;
  return h;
}

class ScriptRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Script>()>;

  template <class S>
  void add(const std::string& name) {
    factories_[name] = [] { return std::make_unique<S>(); };
    hooks_[name] = {&typeid(S), triggerHooksOf<S>()};
  }
  // The trigger hooks of `script`, added under `name`: those of the class registered so, or
  // every hook for a script of another class (a test's stand-in) or a name not registered.
  unsigned triggerHooks(const std::string& name, const Script& script) const {
    auto it = hooks_.find(name);
    if (it == hooks_.end() || *it->second.type != typeid(script)) return kAllTriggerHooks;
    return it->second.hooks;
  }
  bool has(const std::string& name) const { return factories_.count(name) != 0; }
  std::unique_ptr<Script> create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, Factory> factories_;
  struct Hooks {
    const std::type_info* type;
    unsigned hooks;
  };
  std::map<std::string, Hooks> hooks_;
};

}  // namespace dh
