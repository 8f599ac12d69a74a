// One description of a component's fields serves both checking a scene file and applying it:
// a component (built-in or script) lists its fields on a FieldVisitor, and the visitor either
// checks the JSON against them or writes the values.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Script.h"
#include "engine/Builtins.h"
#include "engine/scene/Plan.h"

namespace dh::engine {

class FieldVisitor : public Wiring {
 public:
  // Beyond what scripts use: the engine's own components need these.
  virtual void field(const char* name, Vec2& value) = 0;
  virtual void field(const char* name, Vec4& value) = 0;
  virtual void choice(const char* name, int& value, const std::vector<const char*>& names) = 0;
  virtual void json(const char* name, nlohmann::json& value) = 0;
  using Wiring::field;
};

// Lists the fields of a built-in component; false if `type` is not one.
bool isBuiltin(const std::string& type);
std::unique_ptr<Component> makeBuiltin(const std::string& type);
void describeBuiltin(Component& c, FieldVisitor& v);

// Which component a reference field needs on its target ("" for a plain object).
enum class RefKind { Object, Animator, Sound, Text, Toggle, Slider, Mover, Agent, Camera };
const char* componentFor(RefKind kind);

struct ErrorSink {
  std::string file, jsonPath;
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
  void field(const char* n, Ref<SceneObject>&) override { ref(n, RefKind::Object); }
  void field(const char* n, Ref<Animator>&) override { ref(n, RefKind::Animator); }
  void field(const char* n, Ref<SoundSource>&) override { ref(n, RefKind::Sound); }
  void field(const char* n, Ref<TextLabel>&) override { ref(n, RefKind::Text); }
  void field(const char* n, Ref<Toggle>&) override { ref(n, RefKind::Toggle); }
  void field(const char* n, Ref<Slider>&) override { ref(n, RefKind::Slider); }
  void field(const char* n, Ref<CharacterMover>&) override { ref(n, RefKind::Mover); }
  void field(const char* n, Ref<NavAgent>&) override { ref(n, RefKind::Agent); }
  void field(const char* n, Ref<PostProcess>&) override { ref(n, RefKind::Camera); }
  void choice(const char* n, int& v, const std::vector<const char*>& names) override;
  void json(const char* n, nlohmann::json& v) override;
  void operation(const char* n, Operation) override { operations.push_back(n); }

 private:
  const nlohmann::json* take(const char* name);
  void numbers(const char* name, size_t count);
  void ref(const char* name, RefKind kind);

  const PlanComponent& pc_;
  const PlanObject& owner_;
  const std::vector<std::string>& layers_;
  std::function<const PlanObject*(const std::string& field, const std::string& path)> resolve_;
  std::set<std::string> taken_;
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
  void field(const char* n, Ref<SceneObject>& v) override;
  void field(const char* n, Ref<Animator>& v) override;
  void field(const char* n, Ref<SoundSource>& v) override;
  void field(const char* n, Ref<TextLabel>& v) override;
  void field(const char* n, Ref<Toggle>& v) override;
  void field(const char* n, Ref<Slider>& v) override;
  void field(const char* n, Ref<CharacterMover>& v) override;
  void field(const char* n, Ref<NavAgent>& v) override;
  void field(const char* n, Ref<PostProcess>& v) override;
  void choice(const char* n, int& v, const std::vector<const char*>& names) override;
  void json(const char* n, nlohmann::json& v) override;
  void operation(const char* n, Operation op) override { operations.emplace_back(n, op); }

 private:
  const nlohmann::json* get(const char* name) const;
  Object* target(const char* name) const;
  template <class T, class C>
  void wire(const char* name, Ref<T>& ref);

  const nlohmann::json& fields_;
  const std::vector<std::string>& layers_;
  std::function<Object*(const std::string& field, const std::string& path)> resolve_;
};

}  // namespace dh::engine
