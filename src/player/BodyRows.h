// One row per player body, and the classes they make. Each scene's scripts steer the body of
// that scene through its flag group: CharacterControler in the first four nights,
// CharacterControlerB in the fifth, CharacterControlerMID at midnight, CharacterControler2 in the
// chase nightmare.
#pragma once

#include "core/Family.h"
#include "core/FlagAt.h"
#include "player/PlayerBody.h"

namespace dh {

// The body of the first four nights; the other rows say how they differ from it.
inline constexpr BodyRow kCharacterControlerRow{
    .ResetPlayerPos =
        &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::ResetPlayerPos>,
    .speedM = &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::speedM>,
    .CamM = &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::CamM>,
    .CanS = &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::CanS>,
    .Sprinting = &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::Sprinting>,
    .SlowD = &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::SlowD>,
    .NormalWalking = &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::NormalWalking>,
    .StopW = &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::StopW>,
    .JumpScare = &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::JumpScare>,
    .SpawnSpamStoper =
        &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::SpawnSpamStoper>,
};

// The fifth night's body: no entrance sound.
inline constexpr BodyRow kCharacterControlerBRow{
    .ResetPlayerPos =
        &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::ResetPlayerPos>,
    .speedM = &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::speedM>,
    .CamM = &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::CamM>,
    .CanS = &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::CanS>,
    .Sprinting = &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::Sprinting>,
    .SlowD = &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::SlowD>,
    .NormalWalking =
        &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::NormalWalking>,
    .StopW = &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::StopW>,
    .JumpScare = &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::JumpScare>,
    .SpawnSpamStoper =
        &flagAt<&Flags::CharacterControlerB, &Flags::CharacterControlerB::SpawnSpamStoper>,
    .hasDoorSound = false,
    .hasWalkingClip = false,
};

// The midnight body has no jump-scare light, and keeps a hold that the midnight scripts left.
inline constexpr BodyRow kCharacterControlerMIDRow{
    .ResetPlayerPos = nullptr,
    .speedM = &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::speedM>,
    .CamM = &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::CamM>,
    .CanS = &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::CanS>,
    .Sprinting = &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::Sprinting>,
    .SlowD = &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::SlowD>,
    .NormalWalking =
        &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::NormalWalking>,
    .StopW = &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::StopW>,
    .JumpScare = &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::JumpScare>,
    .SpawnSpamStoper =
        &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::SpawnSpamStoper>,
    .mirror = ScareMirror::None,
    .hasDoorSound = false,
    .hasWalkingClip = false,
    .releasesOnStart = false,
};

// The chased body: sprints anywhere and faster, nothing ever holds or slows it.
inline constexpr BodyRow kCharacterControler2Row{
    .ResetPlayerPos = nullptr,
    .speedM = &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::speedM>,
    .CamM = &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::CamM>,
    .CanS = &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::CanS>,
    .Sprinting = &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::Sprinting>,
    .SlowD = &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::SlowD>,
    .NormalWalking =
        &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::NormalWalking>,
    .StopW = &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::StopW>,
    .JumpScare = &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::JumpScare>,
    .SpawnSpamStoper =
        &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::SpawnSpamStoper>,
    .mirror = ScareMirror::CameraOnly,
    .hasDoorSound = false,
    .releasesOnStart = false,
    .allowsSprintOnStart = false,
    .sprintNeedsCanS = false,
    .sprint = {1.2f, 1.2f, 2.0f},
};

using CharacterControler = Member<PlayerBody, kCharacterControlerRow>;
using CharacterControlerB = Member<PlayerBody, kCharacterControlerBRow>;
using CharacterControlerMID = Member<PlayerBody, kCharacterControlerMIDRow>;

}  // namespace dh
