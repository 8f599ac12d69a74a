// Small pieces every door script shares: where a door's flags sit in the flag record, and
// null-safe use of wired references (a door with no prompt or no sound still works).
#pragma once

#include <string_view>

#include "core/Components.h"
#include "core/Flags.h"
#include "core/Ref.h"
#include "core/Wired.h"

namespace dh::doors {

// One boolean of the flag record. Door tables name their flags with these, so a door family
// can be one class whose members differ only in a row of data.
using FlagAccess = bool& (*)(Flags&);

template <auto Group, auto Flag>
bool& flagAt(Flags& f) {
  return (f.*Group).*Flag;
}
template <auto Door>
bool& lockFlagOf(Flags& f) {
  return (f.*Door).DoorIsLocked;
}
template <auto Door>
bool& sideFlagOf(Flags& f) {
  return (f.*Door).IsItEntringOrExiting;
}
template <auto Sensor>
bool& nearFlagOf(Flags& f) {
  return (f.*Sensor).IsCloseToDoor;
}

inline bool isPlayer(Collider& other) { return other.tag() == "Player"; }

using dh::play;
using dh::setActive;
using dh::setBool;
using dh::setText;
using dh::showPrompt;

}  // namespace dh::doors
