// One-line uses of wired references. Scene data may leave a reference unwired, or its target may
// be gone; a use of an empty handle then does nothing rather than take the game down.
#pragma once

#include <string_view>

#include "core/Components.h"
#include "core/Ref.h"

namespace dh {

inline void setActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* p = o.get()) p->setActive(active);
}
inline void play(const Ref<SoundSource>& s) {
  if (SoundSource* p = s.get()) p->play();
}
inline void setMute(const Ref<SoundSource>& s, bool mute) {
  if (SoundSource* p = s.get()) p->setMute(mute);
}
inline void setPitch(const Ref<SoundSource>& s, float pitch) {
  if (SoundSource* p = s.get()) p->setPitch(pitch);
}
inline void setSpeed(const Ref<Animator>& a, float speed) {
  if (Animator* p = a.get()) p->setSpeed(speed);
}
inline void setBool(const Ref<Animator>& a, std::string_view param, bool value) {
  if (Animator* p = a.get()) p->setBool(param, value);
}
inline void setText(const Ref<TextLabel>& l, std::string_view text) {
  if (TextLabel* p = l.get()) p->setText(text);
}
inline void rotateLocal(const Ref<SceneObject>& o, Vec3 axis, float degrees) {
  if (SceneObject* p = o.get()) p->rotateLocal(axis, degrees);
}
inline void moveBy(const Ref<CharacterMover>& m, Vec3 displacement) {
  if (CharacterMover* p = m.get()) p->move(displacement);
}
inline void setMotionBlur(const Ref<PostProcess>& pp, bool on) {
  if (PostProcess* p = pp.get()) p->setMotionBlur(on);
}
inline void setAmbientOcclusion(const Ref<PostProcess>& pp, bool on) {
  if (PostProcess* p = pp.get()) p->setAmbientOcclusion(on);
}
inline void setPostExposure(const Ref<PostProcess>& pp, float exposure) {
  if (PostProcess* p = pp.get()) p->setPostExposure(exposure);
}

// The interaction prompt: an animator whose "FadeIn" shows or hides the hint to press E.
inline void showPrompt(const Ref<Animator>& prompt, bool shown) {
  setBool(prompt, "FadeIn", shown);
}

}  // namespace dh
