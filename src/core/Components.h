// The scene's pieces as scripts see them. The engine implements each; scripts only hold
// handles (Ref<T>) wired from scene data and never create or own these.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Math.h"

namespace dh {

class SceneObject {
 public:
  virtual ~SceneObject() = default;
  virtual const std::string& name() const = 0;
  virtual const std::string& tag() const = 0;
  virtual int layer() const = 0;
  virtual bool activeSelf() const = 0;
  virtual bool activeInHierarchy() const = 0;
  virtual void setActive(bool active) = 0;
  // Takes effect at the end of the frame; the children go with it.
  virtual void destroy() = 0;
  // The object (and its children) survives scene loads.
  virtual void markPersistent() = 0;
  virtual SceneObject* parent() const = 0;

  virtual Vec3 localPosition() const = 0;
  virtual void setLocalPosition(Vec3 p) = 0;
  virtual Quat localRotation() const = 0;
  virtual void setLocalRotation(const Quat& q) = 0;
  virtual Vec3 position() const = 0;  // world space
  virtual void setPosition(Vec3 p) = 0;
  virtual Vec3 right() const = 0;  // world-space unit vectors
  virtual Vec3 forward() const = 0;
  // Rotate about one of the object's own axes, added to its current orientation.
  virtual void rotateLocal(Vec3 axis, float degrees) = 0;
};

// A collider as it reaches trigger hooks: the other party of a contact.
class Collider {
 public:
  virtual ~Collider() = default;
  virtual SceneObject& object() = 0;
  const std::string& tag() { return object().tag(); }
};

class Animator {
 public:
  virtual ~Animator() = default;
  virtual void setBool(std::string_view param, bool value) = 0;
  virtual bool getBool(std::string_view param) const = 0;
  virtual void setSpeed(float speed) = 0;
  virtual float speed() const = 0;
};

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual void play() = 0;  // from the start
  virtual void setMute(bool mute) = 0;
  virtual bool muted() const = 0;
  // 0 holds the sound still (it resumes once the pitch is above 0 again).
  virtual void setPitch(float pitch) = 0;
  virtual float pitch() const = 0;
};

class TextLabel {
 public:
  virtual ~TextLabel() = default;
  virtual void setText(std::string_view text) = 0;
  virtual const std::string& text() const = 0;
};

class Toggle {
 public:
  virtual ~Toggle() = default;
  virtual bool value() const = 0;
  virtual void setValue(bool value) = 0;
  virtual void addListener(std::function<void(bool)> listener) = 0;
};

class Slider {
 public:
  virtual ~Slider() = default;
  virtual float value() const = 0;
  virtual void setValue(float value) = 0;
  virtual void addListener(std::function<void(float)> listener) = 0;
};

class CharacterMover {
 public:
  virtual ~CharacterMover() = default;
  // Sweeps the capsule by `displacement`, sliding along what it hits, and moves the object.
  virtual void move(Vec3 displacement) = 0;
};

class NavAgent {
 public:
  virtual ~NavAgent() = default;
  virtual void setDestination(Vec3 point) = 0;
};

// The camera's post-processing profile.
class PostProcess {
 public:
  virtual ~PostProcess() = default;
  virtual void setMotionBlur(bool on) = 0;
  virtual void setAmbientOcclusion(bool on) = 0;
  virtual void setPostExposure(float exposure) = 0;
  virtual bool motionBlur() const = 0;
  virtual bool ambientOcclusion() const = 0;
  virtual float postExposure() const = 0;
};

// Named layers of the scene, as a bit set.
struct LayerMask {
  unsigned bits = 0;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

}  // namespace dh
