// Which part of the hotel the player is in. Area volumes keep a flag per area; the location
// tracker shows the group of scene objects of the area he is in and hides the other, and shows
// both when he is in neither or once the bed has taken him.
//
// Scene keys: SceanManeger and SceanManegerMIDnight3: L1 (the lobby's group), L2 (the second
// floor's). The area volumes have none.
#pragma once

#include "core/FlagAt.h"
#include "core/Script.h"

namespace dh {

// What sets one area volume apart: its flag, and what it tells the flag on scene start (the
// nights begin in the lobby and off the second floor; the midnight volumes keep what they last
// held). The rows are in AreaRows.h.
enum class OnStart { Keep, Inside, Outside };

struct AreaVolumeRow {
  BoolFlag area;
  OnStart onStart;
};

class AreaVolume : public Script {
 public:
  explicit AreaVolume(const AreaVolumeRow& row) : row_(row) {}

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  const AreaVolumeRow& row_;
};

// The two area flags a tracker reads, and the bed's hold on showing both groups.
struct LocationTrackerRow {
  BoolFlag lobby;
  BoolFlag level2;
  BoolFlag bedSays;
  bool showsBothOnStart;
};

class LocationTracker : public Script {
 public:
  explicit LocationTracker(const LocationTrackerRow& row) : row_(row) {}

  Ref<SceneObject> L1;
  Ref<SceneObject> L2;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;

  void InLobby();
  void InLevel2();
  void notLobby();

 private:
  void show(bool lobby, bool level2);
  const LocationTrackerRow& row_;
};

}  // namespace dh
