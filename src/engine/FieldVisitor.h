// How a built-in component lists its scene-settable fields: the script Wiring plus the value
// types only the engine's own components use. The scene loader walks a component's describe()
// twice, once to check a scene file against it and once to write the values.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Script.h"

namespace dh::engine {

class FieldVisitor : public Wiring {
 public:
  using Wiring::field;
  virtual void field(const char* name, Vec2& value) = 0;
  virtual void field(const char* name, Vec4& value) = 0;
  // One of `names`, stored as its index.
  virtual void choice(const char* name, int& value, const std::vector<const char*>& names) = 0;
  // A key whose JSON the loader checks and builds itself (the animator's params and states).
  virtual void json(const char* name) = 0;
  // A number that must lie from `least` to `most` (a bevel, a count of sides).
  virtual void field(const char* name, float& value, float least, float most) = 0;
  virtual void field(const char* name, int& value, int least, int most) = 0;
  // A text of at most `most` bytes.
  virtual void field(const char* name, std::string& value, size_t most) = 0;
  // A list of points, each `dims` (2 or 3) numbers within ±`bound` ([[x, y], ...]), from `least`
  // to `most` of them; two-number points are kept with z = 0.
  virtual void points(const char* name, std::vector<Vec3>& value, int dims, size_t least,
                      size_t most, float bound) = 0;

  template <class E>
  requires std::is_enum_v<E>
  void choice(const char* name, E& value, const std::vector<const char*>& names) {
    int i = static_cast<int>(value);
    choice(name, i, names);
    value = static_cast<E>(i);
  }
};

}  // namespace dh::engine
