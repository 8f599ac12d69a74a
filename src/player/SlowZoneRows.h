// One row per slow zone class, and the classes they make.
#pragma once

#include "core/Family.h"
#include "core/FlagAt.h"
#include "player/Modifiers.h"

namespace dh {

inline constexpr SlowZoneRow kSlowDownRow{
    &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::SlowD>};
inline constexpr SlowZoneRow kSlowDownMIDnight3Row{
    &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::SlowD>};

using SlowDown = Member<SlowZone, kSlowDownRow>;
using SlowDownMIDnight3 = Member<SlowZone, kSlowDownMIDnight3Row>;

}  // namespace dh
