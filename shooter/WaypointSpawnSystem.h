#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shooter/WaypointGroup.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

// One hand-out of the registry: a group, its waypoint and the waypoint's index.
struct WaypointAssignment {
    eng::Ref<WaypointGroup> Group;
    eng::Ref<eng::GameObject> Waypoint;
    int WaypointIndex = 0;

    glm::vec3 Position() const;
    glm::quat Rotation() const;
};

// The registry of waypoint groups that hands out enemy spawns in turn, group by group. Made on first use;
// its object survives scene loads.
class WaypointSpawnSystem : public eng::Component {
    ENG_CLASS(WaypointSpawnSystem, eng::Component)

    static inline eng::Ref<WaypointSpawnSystem> instance;

    using Waypoints = std::vector<eng::Ref<eng::GameObject>>;
    std::vector<eng::Ref<WaypointGroup>> registeredGroups;
    // By registration: the waypoint list and the next index of registeredGroups[i].
    std::vector<Waypoints> cachedWaypoints;
    std::vector<int> waypointIndices;
    int nextGroupIndex = 0;

    static WaypointSpawnSystem* Instance();

    void awake() override;

    void RegisterWaypointGroups(const std::vector<eng::Ref<WaypointGroup>>& groups, bool clearExisting);
    void ClearAssignments();
    bool HasAssignments() const;
    bool TryGetNextAssignment(WaypointAssignment& assignment);

private:
    static Waypoints waypointsOf(const WaypointGroup& group);
};
