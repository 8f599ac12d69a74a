// Recast's half of the navigation: boxes in, Detour mesh data out. Private to the nav folder.
#pragma once

#include <vector>

#include "engine/nav/Navigation.h"

namespace dh::engine {

// Poly flags of the built mesh: agents walk on kWalkFlag polygons only.
inline constexpr unsigned short kWalkFlag = 1;
// Recast area ids: 1..kMaxDoors mark door n-1's doorway, 63 (RC_WALKABLE_AREA) the rest.
inline constexpr int kMaxDoors = 62;

struct NavMeshData {
  unsigned char* data = nullptr;  // dtAlloc'd; the Detour mesh takes it over
  int size = 0;
  float cellSize = 0, cellHeight = 0;
};

// False if nothing walkable came of the input.
bool buildNavMeshData(const NavInput& input, const NavSettings& settings, NavMeshData& out);

}  // namespace dh::engine
