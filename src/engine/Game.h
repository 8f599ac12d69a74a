// The Game: owns the world, the flags, the clock and the services, and runs one frame at a time
// in a fixed order (clock, input, start, physics, update, navigation agents, animation, delayed
// calls, end of frame). Headless unless a front end drives it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Flags.h"
#include "core/Script.h"
#include "core/ScriptRegistry.h"
#include "engine/InputState.h"
#include "engine/Scheduler.h"
#include "engine/SoundScene.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace dh::engine {

class AdDisplay;
class CheckpointStore;
class SceneLibrary;
struct PreparedScene;

// Pixels of mouse motion per second that count as one full deflection of "Mouse X"/"Mouse Y".
inline constexpr float kMousePixelsPerSecond = 1000.0f;
// Longest game-time step of one frame; a slower frame runs the game slower.
inline constexpr float kMaxDeltaTime = 0.1f;

struct GameServices {
  std::unique_ptr<Preferences> preferences;           // default: in memory
  std::unique_ptr<AdService> ads;                     // default: the offline recording service
  std::function<bool(const std::string&)> urlOpener;  // default: recorded only
  // The player's checkpoint file; empty: the checkpoint is kept in memory only.
  std::string checkpointFile;
};

class Game final : public Host {
 public:
  Game(const ScriptRegistry& registry, GameServices services = {});
  ~Game() override;

  // Scene files come from here; without a library only scenes built in code exist.
  void setSceneLibrary(std::shared_ptr<SceneLibrary> library);
  SceneLibrary* sceneLibrary() const { return library_.get(); }

  // Replaces the current scene at once (no frame runs); throws SceneError if it fails to load.
  void loadSceneNow(const std::string& name);
  // Runs one frame of `realSeconds`.
  void step(double realSeconds);

  World& world() { return *world_; }
  const World& world() const { return *world_; }
  InputState& inputState() { return input_.state; }
  Trace& trace() { return trace_; }
  const Trace& trace() const { return trace_; }
  Scheduler& scheduler() { return scheduler_; }
  // The lines on screen and their voices, the surfaces underfoot and the reverb, as the last
  // frame left them.
  const SoundScene& soundScene() const { return soundScene_; }
  const std::string& sceneName() const { return sceneName_; }
  const std::string& pendingScene() const { return pendingScene_; }
  bool quitRequested() const { return quit_; }
  // The last scene load that failed (its file was missing or broken); empty if none did.
  const std::string& loadError() const { return loadError_; }
  const ScriptRegistry& registry() const { return registry_; }
  // What the player chose for the picture's motion (flashing, the camera's sway): read by the
  // animators for what they draw, set by the front end from the player's options.
  Presentation& presentation() { return presentation_; }

  // Host
  Flags& flags() override { return flags_; }
  const Clock& clock() const override { return clock_; }
  const Input& input() const override { return input_; }
  void setTimeScale(float scale) override { clock_.timeScale = scale; }
  void setAudioPaused(bool paused) override { audioPaused_ = paused; }
  bool audioPaused() const override { return audioPaused_; }
  void setQualityLevel(int level) override { quality_ = level; }
  int qualityLevel() const override { return quality_; }
  void loadScene(std::string_view name) override;
  void quit() override;
  void log(std::string_view text) override;
  void openUrl(std::string_view url) override;
  // The last address asked for that no browser could be started for (empty: none), and the
  // unscaled time it was asked at.
  const std::string& unopenedAddress() const { return unopened_; }
  double unopenedAt() const { return unopenedAt_; }
  Preferences& preferences() override { return *services_.preferences; }
  AdService& ads() override { return *services_.ads; }
  Progress& progress() override;
  CheckpointStore& checkpoints() { return *checkpoints_; }
  // What the window draws of the advert service; nullptr for a service that shows nothing.
  const AdDisplay* adDisplay() const { return adDisplay_; }
  int countWithTag(std::string_view tag) const override;
  void destroyWithTag(std::string_view tag) override;
  bool checkSphere(Vec3 centre, float radius, LayerMask mask) const override;
  void schedule(Script& script, Operation op, double delay) override;

  // A script's object is (now) active in the hierarchy: it gets onLoad once.
  void attachScript(Object& object, ScriptSlot& slot);
  // Scripts going away with their objects: their delayed calls never run.
  void forgetScripts(const std::vector<Script*>& scripts);
  // A collider or mover was switched off or destroyed: its contacts end without exit events.
  void dropContacts(int physicsId);

 private:
  class FrameInput final : public Input {
   public:
    bool held(Key key) const override;
    bool pressed(Key key) const override;
    bool anyHeld() const override;
    float axis(std::string_view name) const override;
    void beginFrame(float unscaledDelta);

    InputState state;
    std::array<bool, static_cast<size_t>(Key::Count)> pressedNow{};
    // Keys a press holds for the game at a place that wants them held (E and Space), and the
    // place that holds each: leaving it (for another such place too) lets go.
    std::array<bool, static_cast<size_t>(Key::Count)> latched{};
    std::array<const Object*, static_cast<size_t>(Key::Count)> latchedAt{};
    float mouseX = 0, mouseY = 0;
    std::array<float, 4> sticks{};  // this frame's stick values of the four named axes
  };

  // A press at a place that wants its key held holds it, for a player who asked for that.
  void holdPressedKeys();
  void runStart();
  void runPhysics();
  void runUpdate();
  void runAnimators();
  void endOfFrame();
  void replaceScene(const std::string& name, std::shared_ptr<PreparedScene> scene);

  const ScriptRegistry& registry_;
  GameServices services_;
  const AdDisplay* adDisplay_ = nullptr;
  Flags flags_;
  Clock clock_;
  FrameInput input_;
  Scheduler scheduler_;
  Trace trace_;
  SoundScene soundScene_;
  std::vector<std::pair<int, int>> contacts_;  // (solid, trigger) pairs touching last frame
  // The frame's working lists, kept so that a frame allocates nothing for them.
  std::vector<std::pair<int, int>> now_, previous_;
  std::vector<World::ScriptEntry> orderCopy_;
  std::vector<AnimatorComponent*> animatorCopy_;
  unsigned contactsDropped_ = 0;
  struct {
    std::vector<std::pair<int, int>> pairs;  // of contacts_, where a stay has a listener
    uint64_t listeners = 0;                  // the world's listeners when they were picked
  } staying_;  // contacts ended by hooks since this frame's list was made
  std::unique_ptr<World> world_;
  std::shared_ptr<SceneLibrary> library_;
  std::unique_ptr<CheckpointStore> checkpoints_;
  std::string sceneName_;
  std::string pendingScene_;
  std::string loadError_;
  bool quit_ = false;
  bool audioPaused_ = false;
  int quality_ = 1;
  std::string unopened_;
  double unopenedAt_ = 0.0;
  Presentation presentation_;
};

}  // namespace dh::engine
