// The one table of script classes that scene files may name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Script.h"

namespace dh {

class ScriptRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Script>()>;

  template <class S>
  void add(const std::string& name) {
    factories_[name] = [] { return std::make_unique<S>(); };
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
};

}  // namespace dh
