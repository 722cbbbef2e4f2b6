// The room NPC's threats and where it runs: the hunter or the player near enough, the exit from a flight,
// the flee point inside the room and random room points on the navigation mesh.
#include "hideseek/RoomWorkNPC_AI.h"

#include "flow/PlayerRole.h"
#include "flow/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>

namespace {

constexpr float kNoLength = 0.00001f;

glm::vec3 normalisedOrZero(glm::vec3 v) {
    const float len = glm::length(v);
    return len > kNoLength ? v / len : glm::vec3(0.f);
}

} // namespace

float RoomWorkNPC_AI::sqrDistanceTo(const eng::GameObject& other) const {
    const glm::vec3 d = other.transform().position() - transform().position();
    return glm::dot(d, d);
}

// Read only once the player is in range: the store look-up stays off the common path. Only a saved 0 spares
// the player; any other value, not only the Monster's 1, leaves it a threat.
bool RoomWorkNPC_AI::playerIgnored() const {
    return ignorePlayerThreatWhenHuman &&
           world().store().getInt(keys::PrefRole, 0) == static_cast<int>(PlayerRole::Human);
}

eng::GameObject* RoomWorkNPC_AI::GetHighestThreat() const {
    eng::GameObject* candidate = nullptr;
    float candidateSqr = 0.f;
    eng::GameObject* h = fleeFromHunter ? hunter.get() : nullptr;
    if (h) {
        const float d = sqrDistanceTo(*h);
        if (d <= hunterThreatSqr) {
            candidate = h;
            candidateSqr = d;
        }
    }
    eng::GameObject* p = fleeFromPlayer ? player.get() : nullptr;
    if (p) {
        const float d = sqrDistanceTo(*p);
        // At equal distance the hunter stays the threat.
        if (d <= playerThreatSqr && (!candidate || d < candidateSqr) && !playerIgnored()) {
            candidate = p;
        }
    }
    if (candidate) {
        return candidate;
    }
    if (state != AIState::Flee) {
        return nullptr;
    }
    // A flight ends only once every enabled threat is beyond the exit distance, the player in either role.
    const bool hunterFar = !h || sqrDistanceTo(*h) > safeExitSqr;
    const bool playerFar = !p || sqrDistanceTo(*p) > safeExitSqr;
    if (hunterFar && playerFar) {
        return nullptr;
    }
    return closestEnabledThreat();
}

eng::GameObject* RoomWorkNPC_AI::closestEnabledThreat() const {
    eng::GameObject* h = fleeFromHunter ? hunter.get() : nullptr;
    eng::GameObject* p = fleeFromPlayer ? player.get() : nullptr;
    if (p && (!h || sqrDistanceTo(*p) < sqrDistanceTo(*h))) {
        return p;
    }
    return h;
}

void RoomWorkNPC_AI::FleeFrom(eng::GameObject* threat) {
    const double now = world().time().time();
    if (!threat || !roomVolume || now < nextFleeRepathTime) {
        return;
    }
    nextFleeRepathTime = now + fleeRepathInterval;
    const bool bump = isBumping && now < bumpEndTime;
    if (!bump) {
        isBumping = false;
    }
    const glm::vec3 self = transform().position();
    const glm::vec3 other = threat->transform().position();
    const glm::vec3 dir = normalisedOrZero(bump ? other - self : self - other);
    const eng::Bounds room = roomVolume->bounds();
    const glm::vec3 aim{std::clamp(self.x + dir.x * fleeDistance, room.min.x, room.max.x), room.center().y,
                        std::clamp(self.z + dir.z * fleeDistance, room.min.z, room.max.z)};
    eng::NavHit hit;
    glm::vec3 destination;
    if (world().system<eng::NavMesh>().samplePosition(aim, navmeshSampleMaxDistance, hit)) {
        destination = hit.position;
    } else if (!TryGetRandomPointInVolume(destination)) {
        return;
    }
    if (agent) {
        agent->setDestination(destination);
    }
}

bool RoomWorkNPC_AI::TryGetRandomPointInVolume(glm::vec3& out) {
    if (!roomVolume) {
        return false;
    }
    const eng::Bounds room = roomVolume->bounds();
    const glm::vec3 centre = room.center();
    // Each face moves in by half the margin; a margin wider than the room leaves its centre line.
    const glm::vec3 extents =
        glm::max(room.extents() - glm::vec3(minDistanceFromWalls * 0.5f), glm::vec3(0.f));
    eng::Random& random = world().random();
    eng::NavMesh& mesh = world().system<eng::NavMesh>();
    for (int attempt = 0; attempt < navmeshSampleAttempts; ++attempt) {
        const float x = random.range(centre.x - extents.x, centre.x + extents.x);
        const float z = random.range(centre.z - extents.z, centre.z + extents.z);
        eng::NavHit hit;
        if (mesh.samplePosition({x, centre.y, z}, navmeshSampleMaxDistance, hit)) {
            out = hit.position;
            return true;
        }
    }
    return false;
}
