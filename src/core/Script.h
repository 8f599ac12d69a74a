// The base of every game script: its hooks, what it may ask of the game, and delayed calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/Components.h"
#include "core/Flags.h"
#include "core/Input.h"
#include "core/Ref.h"
#include "core/Services.h"

namespace dh {

class Script;
using Operation = void (Script::*)();

// The frame clock. `deltaTime` is scaled game time (real time capped at 0.1 s, times the time
// scale); `unscaledDeltaTime` is the frame's real duration.
struct Clock {
  double time = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  long frame = 0;
};

// What the game offers its scripts; the engine implements it.
class Host {
 public:
  virtual ~Host() = default;
  virtual Flags& flags() = 0;
  virtual const Clock& clock() const = 0;
  virtual const Input& input() const = 0;
  virtual void setTimeScale(float scale) = 0;
  virtual void setAudioPaused(bool paused) = 0;
  virtual bool audioPaused() const = 0;
  virtual void setQualityLevel(int level) = 0;
  virtual int qualityLevel() const = 0;
  // Takes effect at the end of the frame; the last request wins.
  virtual void loadScene(std::string_view name) = 0;
  virtual void quit() = 0;
  virtual void log(std::string_view text) = 0;
  virtual void openUrl(std::string_view url) = 0;
  virtual Preferences& preferences() = 0;
  virtual AdService& ads() = 0;
  virtual Progress& progress() = 0;
  virtual int countWithTag(std::string_view tag) const = 0;
  // Destroys (at the end of the frame) every object that carries the tag, active or not.
  virtual void destroyWithTag(std::string_view tag) = 0;
  // The ground probe: does a sphere overlap a solid collider on one of the mask's layers?
  virtual bool checkSphere(Vec3 centre, float radius, LayerMask mask) const = 0;
  virtual void schedule(Script& script, Operation op, double delay) = 0;
};

// One wired reference as the scene loader sees it: which kind of handle it is and how to point
// it at a target. The loader knows, for each handle type, which component serves it; a script
// declares any `Ref<T>` and nothing here lists the kinds.
class RefField {
 public:
  template <class T>
  explicit RefField(Ref<T>& ref) : type_(&typeid(T)), ref_(&ref), assign_(&assignAs<T>) {}

  const std::type_info& type() const { return *type_; }
  // The handle, if it is a Ref<T>.
  template <class T>
  Ref<T>* as() const {
    return *type_ == typeid(T) ? static_cast<Ref<T>*>(ref_) : nullptr;
  }
  // `target` is the T the handle holds (a T* passed as void*); `life` is its object's.
  void assign(void* target, const LifeToken& life) const { assign_(ref_, target, life); }

 private:
  template <class T>
  static void assignAs(void* ref, void* target, const LifeToken& life) {
    *static_cast<Ref<T>*>(ref) = Ref<T>(static_cast<T*>(target), life);
  }
  const std::type_info* type_;
  void* ref_;
  void (*assign_)(void*, void*, const LifeToken&);
};

// How a script tells the scene loader its settable fields and invocable operations.
//
// A reference declared with field() is required: a scene that leaves it empty fails to load,
// naming the field. optional() declares one the scene may leave unwired; the script must then
// cope with an empty handle (core/Wired.h).
class Wiring {
 public:
  virtual ~Wiring() = default;
  virtual void field(const char* name, bool& value) = 0;
  virtual void field(const char* name, int& value) = 0;
  virtual void field(const char* name, float& value) = 0;
  virtual void field(const char* name, std::string& value) = 0;
  virtual void field(const char* name, Vec3& value) = 0;
  virtual void field(const char* name, LayerMask& value) = 0;
  virtual void reference(const char* name, const RefField& ref, bool required) = 0;
  virtual void operation(const char* name, Operation op) = 0;

  template <class T>
  void field(const char* name, Ref<T>& ref) {
    reference(name, RefField(ref), true);
  }
  template <class T>
  void optional(const char* name, Ref<T>& ref) {
    reference(name, RefField(ref), false);
  }
  template <class S>
  void op(const char* name, void (S::*fn)()) {
    operation(name, static_cast<Operation>(fn));
  }
};

class Script {
 public:
  virtual ~Script() = default;

  // Scene-settable fields and operations that scene data may name as "Class.Operation".
  virtual void describe(Wiring&) {}

  virtual void onLoad() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  // Set up by the engine before any hook runs.
  void attach(Host& host, SceneObject& object) {
    host_ = &host;
    object_ = &object;
  }
  SceneObject& object() const { return *object_; }

 protected:
  Host& game() const { return *host_; }
  Flags& flags() const { return host_->flags(); }
  const Input& input() const { return host_->input(); }
  float deltaTime() const { return host_->clock().deltaTime; }
  void log(std::string_view text) const { host_->log(text); }
  void loadScene(std::string_view name) const { host_->loadScene(name); }
  void requestInterstitial() const { host_->ads().showInterstitial(); }

  // Runs `op` of this script after `delay` seconds of scaled game time. Never cancelled while
  // the script lives; discarded with its object or its scene.
  template <class S>
  void invoke(void (S::*op)(), double delay) {
    host_->schedule(*this, static_cast<Operation>(op), delay);
  }

  // Attaches `op` of this script to a control's value-changed event (a Toggle's or a Slider's).
  // A control can outlive the script (its own object destroyed later); from the script's
  // destruction on, the listener does nothing. An unwired control gets no listener.
  template <class Control, class S, class Arg>
  void listen(const Ref<Control>& control, void (S::*op)(Arg)) {
    Control* c = control.get();
    if (!c) return;
    S* self = static_cast<S*>(this);
    c->addListener([self, op, alive = std::weak_ptr<Lifetime>(alive_)](Arg value) {
      if (!alive.expired()) (self->*op)(value);
    });
  }

 private:
  Host* host_ = nullptr;
  SceneObject* object_ = nullptr;
  // Expires with the script; the listeners that `listen` attached hold it weakly.
  LifeToken alive_ = std::make_shared<Lifetime>();
};

}  // namespace dh

namespace dh {

// A Wiring that ignores fields: a base for walks that only look at operations.
class OperationWalk : public Wiring {
 public:
  void field(const char*, bool&) override {}
  void field(const char*, int&) override {}
  void field(const char*, float&) override {}
  void field(const char*, std::string&) override {}
  void field(const char*, Vec3&) override {}
  void field(const char*, LayerMask&) override {}
  void reference(const char*, const RefField&, bool) override {}
};

// The operation a script offers under `name`, or null.
Operation findOperation(Script& script, const std::string& name);
std::vector<std::string> operationNames(Script& script);

}  // namespace dh
