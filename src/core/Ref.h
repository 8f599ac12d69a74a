// Handles to scene objects and components that scripts are wired to. A handle never dangles:
// once its target (or the object that carries it) is destroyed, it reads as empty.
#pragma once

#include <memory>

namespace dh {

// Every scene object owns one Lifetime; components share their object's. Handles keep a weak
// reference to it and a plain pointer that is only handed out while the lifetime is alive.
struct Lifetime {};
using LifeToken = std::shared_ptr<Lifetime>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target, const LifeToken& life) : target_(target), life_(life) {}

  T* get() const { return target_ && !life_.expired() ? target_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    target_ = nullptr;
    life_.reset();
  }

 private:
  T* target_ = nullptr;
  std::weak_ptr<Lifetime> life_;
};

}  // namespace dh
