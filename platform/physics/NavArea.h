#pragma once

#include <cstdint>

namespace eng {

// How a static collider feeds the navigation mesh built when its scene loads.
enum class NavArea : std::uint8_t { None, Walkable, Obstacle };

} // namespace eng
