#pragma once

#include "platform/core/Template.h"

#include <vector>

// A data record scenes may fill: NPC counts, loads, delays and templates per entry.
struct MultiDimensionalInt {
    std::vector<int> NpcCounts;
    std::vector<int> NpcLoads;
    std::vector<float> NpcDelay;
    std::vector<eng::Template> NpcTypes;
};
