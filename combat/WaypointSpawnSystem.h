#pragma once

#include "combat/WaypointGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

// The registry of waypoint groups that hands out enemy spawns. For now a no-op: none is created until the
// enemy work makes it on first use.
class WaypointSpawnSystem : public eng::Component {
    ENG_CLASS(WaypointSpawnSystem, eng::Component)

    static WaypointSpawnSystem* Instance() { return nullptr; }

    void RegisterWaypointGroups(const std::vector<eng::Ref<WaypointGroup>>& groups, bool clearExisting) {
        (void)groups;
        (void)clearExisting;
    }
    void ClearAssignments() {}
};
