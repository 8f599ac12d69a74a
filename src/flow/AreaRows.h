// One row per area volume and per location tracker, and the classes they make.
#pragma once

#include "core/Family.h"
#include "core/FlagAt.h"
#include "flow/Areas.h"

namespace dh {

// AreaVolume keeps only a reference to its row, so a row has to outlive every script made from it;
// static storage at namespace scope gives that.
inline constexpr AreaVolumeRow kLobbyRow{&flagAt<&Flags::Lobby, &Flags::Lobby::PlayerIsInLobby>,
                                         OnStart::Inside};
inline constexpr AreaVolumeRow kLevel2Row{&flagAt<&Flags::Level2, &Flags::Level2::PlayerIsInLevel2>,
                                          OnStart::Outside};
// Keep matches neither test in AreaVolume::start(), so only the trigger callbacks write this flag.
// It is a separate flag from kLobbyRow's, though both members are called PlayerIsInLobby.
inline constexpr AreaVolumeRow kLobby1Row{&flagAt<&Flags::Lobby1, &Flags::Lobby1::PlayerIsInLobby>,
                                          OnStart::Keep};
inline constexpr AreaVolumeRow kLevel2MIDRow{
    &flagAt<&Flags::Level2MID, &Flags::Level2MID::PlayerIsInLevel2>, OnStart::Keep};

// The accessors go in the order lobby, level2, bedSays; all three are BoolFlag, so a swap would
// still compile. The first two must be the flags the volume rows above write, or the tracker would
// follow areas nobody updates.
inline constexpr LocationTrackerRow kSceanManegerRow{
    &flagAt<&Flags::Lobby, &Flags::Lobby::PlayerIsInLobby>,
    &flagAt<&Flags::Level2, &Flags::Level2::PlayerIsInLevel2>,
    &flagAt<&Flags::SceanManeger, &Flags::SceanManeger::BedSays>, false};
// Nothing sets its BedSays, so at midnight the bed never forces both groups on.
inline constexpr LocationTrackerRow kSceanManegerMIDnight3Row{
    &flagAt<&Flags::Lobby1, &Flags::Lobby1::PlayerIsInLobby>,
    &flagAt<&Flags::Level2MID, &Flags::Level2MID::PlayerIsInLevel2>,
    &flagAt<&Flags::SceanManegerMIDnight3, &Flags::SceanManegerMIDnight3::BedSays>, true};

using Lobby = Member<AreaVolume, kLobbyRow>;
using Level2 = Member<AreaVolume, kLevel2Row>;
using Lobby1 = Member<AreaVolume, kLobby1Row>;
using Level2MID = Member<AreaVolume, kLevel2MIDRow>;
using SceanManeger = Member<LocationTracker, kSceanManegerRow>;
using SceanManegerMIDnight3 = Member<LocationTracker, kSceanManegerMIDnight3Row>;

}  // namespace dh
