// The names of the clips in the procedural sound bank. Scene files name a sound source's clip
// with one of these; tests and tools use the constants so a typo fails to compile.
#pragma once

#include <array>
#include <string_view>

namespace dh::frontend::clips {

inline constexpr std::string_view kFootsteps = "footsteps";     // a walking loop, two steps
inline constexpr std::string_view kDoorOpen = "door-open";      // a slow creak
inline constexpr std::string_view kDoorLocked = "door-locked";  // the handle rattling on a lock
inline constexpr std::string_view kFlush = "flush";
inline constexpr std::string_view kPunch = "punch";
inline constexpr std::string_view kPickup = "pickup";
inline constexpr std::string_view kDrop = "drop";
inline constexpr std::string_view kScream = "scream";      // the jump scare
inline constexpr std::string_view kDrone = "drone";        // the nights' music bed, a loop
inline constexpr std::string_view kAction = "action";      // the chase, a loop
inline constexpr std::string_view kGodray = "godray";      // the light of the way out
inline constexpr std::string_view kEntrance = "entrance";  // the main door closing behind him
inline constexpr std::string_view kFart = "fart";          // during the toilet visit
// The walking loop on each surface a SoundArea or a floor's material names: a footsteps source
// marked `steps` plays "footsteps-" and the surface.
inline constexpr std::string_view kStepsCarpet = "footsteps-carpet";
inline constexpr std::string_view kStepsWood = "footsteps-wood";
inline constexpr std::string_view kStepsTile = "footsteps-tile";
inline constexpr std::string_view kStepsStone = "footsteps-stone";

inline constexpr std::array<std::string_view, 17> kAll = {
    kFootsteps, kDoorOpen,    kDoorLocked, kFlush,     kPunch,     kPickup,
    kDrop,      kScream,      kDrone,      kAction,    kGodray,    kEntrance,
    kFart,      kStepsCarpet, kStepsWood,  kStepsTile, kStepsStone};

// Clips made to repeat without a seam; the others end in silence.
inline constexpr std::array<std::string_view, 7> kLooping = {
    kFootsteps, kDrone, kAction, kStepsCarpet, kStepsWood, kStepsTile, kStepsStone};

}  // namespace dh::frontend::clips
