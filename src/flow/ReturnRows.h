// One row per scene that sends the player back on its own after a while, and the classes they
// make.
#pragma once

#include "core/Family.h"
#include "core/SceneNames.h"
#include "flow/Endings.h"

namespace dh {

inline constexpr TimedReturnRow kExitAfterJumpscareRow{3.0, scene::FirstNight, "Exit"};
inline constexpr TimedReturnRow kExitAfterJumpscare1Row{2.0, scene::FifthNight, "Exit"};
// The good ending of the fake exit screen: back to the first night half a minute on.
inline constexpr TimedReturnRow kExitGame1Row{30.0, scene::FirstNight, "ExitGameA", "EXIT"};

using ExitAfterJumpscare = Member<TimedReturn, kExitAfterJumpscareRow>;
using ExitAfterJumpscare1 = Member<TimedReturn, kExitAfterJumpscare1Row>;
using ExitGame1 = Member<TimedReturn, kExitGame1Row>;

}  // namespace dh
