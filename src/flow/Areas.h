// Which part of the hotel the player is in. Area volumes keep a flag per area; the location
// tracker shows the group of scene objects of the area he is in and hides the other, and shows
// both when he is in neither or once the bed has taken him.
//
// Scene keys: SceanManeger and SceanManegerMIDnight3: L1 (the lobby's group), L2 (the second
// floor's). The area volumes have none.
#pragma once

#include "core/Script.h"

namespace dh {

using FlagOf = bool& (*)(Flags&);

class AreaVolume : public Script {
 public:
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 protected:
  // What the volume tells its flag on scene start: the nights begin in the lobby and off the
  // second floor; the midnight volumes keep what they last held.
  enum class OnStart { Keep, Inside, Outside };
  AreaVolume(FlagOf area, OnStart onStart) : area_(area), onStart_(onStart) {}

 private:
  FlagOf area_;
  OnStart onStart_;
};

class Lobby final : public AreaVolume {
 public:
  Lobby()
      : AreaVolume([](Flags& f) -> bool& { return f.Lobby.PlayerIsInLobby; }, OnStart::Inside) {}
};

class Level2 final : public AreaVolume {
 public:
  Level2()
      : AreaVolume([](Flags& f) -> bool& { return f.Level2.PlayerIsInLevel2; }, OnStart::Outside) {}
};

class Lobby1 final : public AreaVolume {
 public:
  Lobby1()
      : AreaVolume([](Flags& f) -> bool& { return f.Lobby1.PlayerIsInLobby; }, OnStart::Keep) {}
};

class Level2MID final : public AreaVolume {
 public:
  Level2MID()
      : AreaVolume([](Flags& f) -> bool& { return f.Level2MID.PlayerIsInLevel2; }, OnStart::Keep) {}
};

class LocationTracker : public Script {
 public:
  Ref<SceneObject> L1;
  Ref<SceneObject> L2;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;

  void InLobby();
  void InLevel2();
  void notLobby();

 protected:
  struct Areas {
    FlagOf lobby;
    FlagOf level2;
    FlagOf bedSays;
    bool showsBothOnStart;
  };
  explicit LocationTracker(const Areas& areas) : areas_(areas) {}

 private:
  void show(bool lobby, bool level2);
  Areas areas_;
};

class SceanManeger final : public LocationTracker {
 public:
  SceanManeger()
      : LocationTracker({[](Flags& f) -> bool& { return f.Lobby.PlayerIsInLobby; },
                         [](Flags& f) -> bool& { return f.Level2.PlayerIsInLevel2; },
                         [](Flags& f) -> bool& { return f.SceanManeger.BedSays; }, false}) {}
};

// Nothing sets its BedSays, so at midnight the bed never forces both groups on.
class SceanManegerMIDnight3 final : public LocationTracker {
 public:
  SceanManegerMIDnight3()
      : LocationTracker({[](Flags& f) -> bool& { return f.Lobby1.PlayerIsInLobby; },
                         [](Flags& f) -> bool& { return f.Level2MID.PlayerIsInLevel2; },
                         [](Flags& f) -> bool& { return f.SceanManegerMIDnight3.BedSays; }, true}) {
  }
};

}  // namespace dh
