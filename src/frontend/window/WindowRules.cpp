/*
 * Answers yes-or-no questions about the running game by scanning the world's objects for role
 * components and tags, and by looking at the active camera. Nothing is stored between calls and
 * the game is only read, so an answer holds just for the moment of asking. The checks build on one
 * another: sceneOfPlay feeds standInView, which feeds optionsButtonShown.
 */
#include "frontend/window/WindowRules.h"

#include "engine/Builtins.h"
#include "engine/Game.h"
#include "frontend/ui/UiLayout.h"

namespace dh::frontend {

using namespace dh::engine;

bool pausesOnFocusLoss(const Game& game) {
  if (game.clock().timeScale == 0.0f || game.audioPaused()) return false;  // paused already
  for (Object* o : game.world().allObjects()) {
    if (!o->activeInHierarchy()) continue;
    if (o->component<PauseScreenRole>()) return true;
  }
  return false;
}

bool touchCanvasActive(const World& world) {
  for (Object* o : world.allObjects())
    if (o->component<TouchControlsRole>() && o->activeInHierarchy()) return true;
  return false;
}

bool sceneOfPlay(const World& world) {
  for (Object* o : world.allObjects())
    if (o->component<PauseScreenRole>()) return true;
  return false;
}

bool pauseMenuShown(const World& world) {
  for (Object* o : world.allObjects())
    if (o->component<PauseMenuRole>() && o->activeInHierarchy()) return true;
  return false;
}

bool standInView(const World& world) {
  if (!sceneOfPlay(world)) return false;
  const Camera* cam = world.activeCamera();
  if (!cam) return false;
  // Starts at the camera's own object and climbs through its parents, so a camera nested at any
  // depth under the tagged player counts as his eyes.
  for (const SceneObject* o = &cam->owner(); o; o = o->parent())
    if (o->tag() == "Player") return false;
  return true;
}

bool optionsButtonShown(const World& world, const UiLayout& layout, bool mouseLooking) {
  return !mouseLooking && layout.anyControl() && !standInView(world);
}

bool mouseLooks(const Game& game, const UiLayout& layout, bool focused, bool overlayOpen) {
  const bool walking = game.countWithTag("Player") > 0 && game.clock().timeScale > 0.0f;
  return focused && walking && !overlayOpen && !layout.anyControl();
}

}  // namespace dh::frontend
