/*
 * Hands out waypoints in rotation: the turn passes from group to group, and each group remembers
 * its own next waypoint. Registration fills three parallel lists that must grow and clear
 * together, because one index addresses all of them. The waypoints are copied at registration, so
 * a later change to a group has no effect until the assignments are cleared and it is registered
 * again.
 */
#include "shooter/WaypointSpawnSystem.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>

namespace {

const eng::StaticsReset kStaticsReset([] { WaypointSpawnSystem::instance.reset(); });

} // namespace

glm::vec3 WaypointAssignment::Position() const {
    return Waypoint ? Waypoint->transform().position() : glm::vec3(0.f);
}

glm::quat WaypointAssignment::Rotation() const {
    return Waypoint ? Waypoint->transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
}

// Tries the cached reference, then an object already in the world, and creates one last. Without a
// current world it returns null, so callers must check.
WaypointSpawnSystem* WaypointSpawnSystem::Instance() {
    if (instance) {
        return instance.get();
    }
    eng::World* world = eng::World::current();
    if (!world) {
        return nullptr;
    }
    if (WaypointSpawnSystem* found = world->findObjectOfType<WaypointSpawnSystem>()) {
        instance = found;
        return found;
    }
    eng::GameObject& obj = world->createObject("WaypointSpawnSystem");
    instance = &obj.addComponent<WaypointSpawnSystem>();
    return instance.get();
}

void WaypointSpawnSystem::awake() {
    world().markSurvivesLoads(gameObject());
}

WaypointSpawnSystem::Waypoints WaypointSpawnSystem::waypointsOf(const WaypointGroup& group) {
    Waypoints out;
    // The children stand in only for an empty list. A list holding nothing but null entries gives
    // an empty result.
    if (!group.wayPoints.empty()) {
        for (const eng::Ref<eng::GameObject>& p : group.wayPoints) {
            if (p) {
                out.push_back(p);
            }
        }
        return out;
    }
    for (eng::GameObject* child : group.gameObject().children()) {
        out.emplace_back(child);
    }
    return out;
}

void WaypointSpawnSystem::RegisterWaypointGroups(const std::vector<eng::Ref<WaypointGroup>>& groups,
                                                 bool clearExisting) {
    if (clearExisting) {
        ClearAssignments();
    }
    for (const eng::Ref<WaypointGroup>& group : groups) {
        if (!group ||
            std::find(registeredGroups.begin(), registeredGroups.end(), group) != registeredGroups.end()) {
            continue;
        }
        Waypoints list = waypointsOf(*group);
        if (list.empty()) {
            continue;
        }
        registeredGroups.push_back(group);
        cachedWaypoints.push_back(std::move(list));
        waypointIndices.push_back(0);
    }
}

void WaypointSpawnSystem::ClearAssignments() {
    registeredGroups.clear();
    cachedWaypoints.clear();
    waypointIndices.clear();
    nextGroupIndex = 0;
}

bool WaypointSpawnSystem::HasAssignments() const {
    for (const Waypoints& list : cachedWaypoints) {
        if (!list.empty()) {
            return true;
        }
    }
    return false;
}

// With group A of two waypoints and group B of one, successive calls give A0, B0, A1, B0, A0.
bool WaypointSpawnSystem::TryGetNextAssignment(WaypointAssignment& assignment) {
    const int tries = static_cast<int>(registeredGroups.size());
    for (int t = 0; t < tries; ++t) {
        if (nextGroupIndex >= static_cast<int>(registeredGroups.size())) {
            nextGroupIndex = 0;
        }
        const auto g = static_cast<std::size_t>(nextGroupIndex++);
        Waypoints& list = cachedWaypoints[g];
        if (!registeredGroups[g] || list.empty()) {
            continue;
        }
        int i = waypointIndices[g];
        // Erasing the last waypoint below can leave the stored index equal to the list's size, so
        // it wraps here.
        if (i >= static_cast<int>(list.size())) {
            i = 0;
        }
        const eng::Ref<eng::GameObject>& point = list[static_cast<std::size_t>(i)];
        // The stored index stays put after the erase, because the following waypoint slides into
        // the freed place.
        if (!point) {
            list.erase(list.begin() + i);
            continue;
        }
        waypointIndices[g] = (i + 1) % static_cast<int>(list.size());
        assignment = {registeredGroups[g], point, i};
        return true;
    }
    return false;
}
