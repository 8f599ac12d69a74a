// The scenes the story loads, by the exact (case-sensitive) names of their files, and the two
// ways a scene change asks for an advert: before the load, as nearly every change does, or after
// it. The advert is never waited for; it covers the start of the next scene if it shows.
#pragma once

#include <string_view>

#include "core/Script.h"

namespace dh::scene {

inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view StartAnimation = "StartAnimation";
inline constexpr std::string_view FirstNight = "FirstNight";
inline constexpr std::string_view JumpScare = "JumpScare";
inline constexpr std::string_view SecondNight = "SecondNight";
inline constexpr std::string_view NightMare1 = "NightMare1";
inline constexpr std::string_view ThirdNight = "ThirdNight";
inline constexpr std::string_view NightMare2 = "NightMare2";
inline constexpr std::string_view ThirdMIDNight = "ThirdMIDNight";
inline constexpr std::string_view ForthNight = "ForthNight";
inline constexpr std::string_view FifthNight = "FifthNight";
inline constexpr std::string_view JumpScare1 = "JumpScare 1";
inline constexpr std::string_view YouWIN = "YouWIN";
inline constexpr std::string_view Party = "Party";
inline constexpr std::string_view FinishGame = "FinishGame";

}  // namespace dh::scene

namespace dh {

inline void showAdThenLoad(Host& game, std::string_view scene) {
  game.ads().showInterstitial();
  game.loadScene(scene);
}

inline void loadThenShowAd(Host& game, std::string_view scene) {
  game.loadScene(scene);
  game.ads().showInterstitial();
}

}  // namespace dh
