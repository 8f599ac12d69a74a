// One row per slow zone class, and the classes they make.
#pragma once

#include "core/FlagAt.h"
#include "player/Modifiers.h"

namespace dh {

inline constexpr SlowZoneRow kSlowDownRow{
    &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::SlowD>};
inline constexpr SlowZoneRow kSlowDownMIDnight3Row{
    &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::SlowD>};

template <const SlowZoneRow& Row>
class SlowZoneClass final : public SlowZone {
 public:
  SlowZoneClass() : SlowZone(Row) {}
};

using SlowDown = SlowZoneClass<kSlowDownRow>;
using SlowDownMIDnight3 = SlowZoneClass<kSlowDownMIDnight3Row>;

}  // namespace dh
