// One description of a component's fields serves both checking a scene file and applying it:
// a component (built-in or script) lists its fields on a FieldVisitor, and the visitor either
// checks the JSON against them or writes the values.
#pragma once

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Script.h"
#include "engine/Builtins.h"
#include "engine/FieldVisitor.h"
#include "engine/scene/Plan.h"

namespace dh::engine {

// A JSON number as a float. One past a float's range becomes an infinity of its sign (the
// world's bounds then refuse it) rather than a conversion the language leaves undefined.
inline float asFloat(const nlohmann::json& j) {
  const double d = j.get<double>();
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// The built-in component a scene file names by `type`; false / null if it is not one.
bool isBuiltin(const std::string& type);
std::unique_ptr<Component> makeBuiltin(const std::string& type);

// What a reference field of one handle type needs on its target: the component that serves it
// ("" for a plain object) and how to reach the handle's target on an object (null when the
// object lacks the component).
struct HandleKind {
  const std::type_info* type;
  const char* component;
  void* (*find)(Object& object);
};
// Null for a handle type that no built-in serves.
const HandleKind* handleKind(const std::type_info& type);

// Where a component was written; both strings belong to the plan it is checked from.
struct ErrorSink {
  const std::string& file;
  const std::string& jsonPath;
  [[noreturn]] void fail(const std::string& where, const std::string& what) const;
};

// Checks a component's JSON against its description (unknown keys, types, references).
class CheckingVisitor final : public FieldVisitor {
 public:
  CheckingVisitor(
      const PlanComponent& pc, const PlanObject& owner, const std::vector<std::string>& layers,
      std::function<const PlanObject*(const std::string& field, const std::string& path)> resolve);
  void finish();                        // reports keys that no field took
  std::vector<std::string> operations;  // what the script offers to buttons and events

  void field(const char* n, bool& v) override;
  void field(const char* n, int& v) override;
  void field(const char* n, float& v) override;
  void field(const char* n, std::string& v) override;
  void field(const char* n, Vec2& v) override;
  void field(const char* n, Vec3& v) override;
  void field(const char* n, Vec4& v) override;
  void field(const char* n, LayerMask& v) override;
  void reference(const char* n, const RefField& ref, bool required) override;
  void choice(const char* n, int& v, const std::vector<const char*>& names) override;
  void json(const char* n) override;
  void field(const char* n, float& v, float least, float most) override;
  void field(const char* n, int& v, int least, int most) override;
  void field(const char* n, std::string& v, size_t most) override;
  void points(const char* n, std::vector<Vec3>& v, int dims, size_t least, size_t most,
              float bound) override;
  void operation(const char* n, Operation) override { operations.push_back(n); }

  // A required reference left empty (absent, "" or null), as a scene error's text; empty when
  // every required reference is wired. The checker reports it once the rest of the scene has
  // passed, so a file with other faults shows those first.
  std::string unwired;

 private:
  const nlohmann::json* take(const char* name);
  void numbers(const char* name, size_t count);

  const PlanComponent& pc_;
  const nlohmann::json& fields_;
  const PlanObject& owner_;
  const std::vector<std::string>& layers_;
  std::function<const PlanObject*(const std::string& field, const std::string& path)> resolve_;
  std::vector<std::string> taken_;  // the fields described
  ErrorSink err_;
};

// Writes a checked component's JSON into the live component or script.
class ApplyingVisitor final : public FieldVisitor {
 public:
  ApplyingVisitor(
      const nlohmann::json& fields, const std::vector<std::string>& layers,
      std::function<Object*(const std::string& field, const std::string& path)> resolve);
  std::vector<std::pair<std::string, Operation>> operations;

  void field(const char* n, bool& v) override;
  void field(const char* n, int& v) override;
  void field(const char* n, float& v) override;
  void field(const char* n, std::string& v) override;
  void field(const char* n, Vec2& v) override;
  void field(const char* n, Vec3& v) override;
  void field(const char* n, Vec4& v) override;
  void field(const char* n, LayerMask& v) override;
  void reference(const char* n, const RefField& ref, bool required) override;
  void choice(const char* n, int& v, const std::vector<const char*>& names) override;
  void json(const char*) override {}
  void field(const char* n, float& v, float, float) override { field(n, v); }
  void field(const char* n, int& v, int, int) override { field(n, v); }
  void field(const char* n, std::string& v, size_t) override { field(n, v); }
  void points(const char* n, std::vector<Vec3>& v, int dims, size_t, size_t, float) override;
  void operation(const char* n, Operation op) override { operations.emplace_back(n, op); }

 private:
  const nlohmann::json* get(const char* name) const;
  Object* target(const char* name) const;

  const nlohmann::json& fields_;
  const std::vector<std::string>& layers_;
  std::function<Object*(const std::string& field, const std::string& path)> resolve_;
};

}  // namespace dh::engine
