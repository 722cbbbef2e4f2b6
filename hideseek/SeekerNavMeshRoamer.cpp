/*
 * A timer in update calls ForceRepath, which scatters a point around the seeker, snaps it to the
 * navigation mesh and hands it to the agent. ForceRepath can also be called directly, as the spawn
 * manager does, and leaves the timer alone. The surface is only stored and plays no part in
 * choosing the point.
 */
#include "hideseek/SeekerNavMeshRoamer.h"

#include "flow/LevelSceneContext.h"
#include "hideseek/SimpleSeekerAI.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"

namespace {
constexpr double kFirstRepath = 0.5; // seconds after being enabled
}

void SeekerNavMeshRoamer::bindMethods(eng::MethodTable<SeekerNavMeshRoamer>& t) {
    ENG_BIND(t, ForceRepath);
    ENG_BIND(t, AutoFindSurface);
}

void SeekerNavMeshRoamer::awake() {
    _agent = getComponent<eng::NavAgent>();
    brain_ = getComponent<SimpleSeekerAI>();
}

void SeekerNavMeshRoamer::onEnable() {
    _nextRepath = world().time().time() + kFirstRepath;
}

// A seeker that holds still (frozen, gated, waiting) is not sent anywhere, whatever order the two run in.
void SeekerNavMeshRoamer::update() {
    // The timer is not pushed on while the seeker holds still, so an overdue repath happens in the
    // first frame after release.
    if (!_agent || !_agent->isOnNavMesh() || (brain_ && brain_->holdsStill())) {
        return;
    }
    const double now = world().time().time();
    if (now < _nextRepath) {
        return;
    }
    _nextRepath = now + repathInterval;
    ForceRepath();
}

void SeekerNavMeshRoamer::ForceRepath() {
    eng::NavAgent* agent = _agent.get();
    if (!agent) {
        return;
    }
    const glm::vec3 here = transform().position();
    const glm::vec3 r = world().random().insideUnitSphere();
    const glm::vec3 aim{here.x + r.x * roamRadius, here.y, here.z + r.z * roamRadius};
    eng::NavHit hit;
    // The snap may reach another roamRadius from the aim, so the point can lie farther away than
    // roamRadius.
    if (!world().system<eng::NavMesh>().samplePosition(aim, roamRadius, hit)) {
        return;
    }
    // With the default of 5, a point 4 units away is refused; the agent keeps its current path
    // until the next interval.
    if (glm::distance(hit.position, here) < minMoveDistance) {
        return;
    }
    agent->setStopped(false);
    agent->setDestination(hit.position);
}

void SeekerNavMeshRoamer::SetSurface(eng::GameObject* surface) {
    _surface = surface;
}

// The environment's walkable ground, as its context names it.
void SeekerNavMeshRoamer::AutoFindSurface() {
    if (_surface) {
        return;
    }
    if (const LevelSceneContext* ctx = LevelSceneContext::instance.get()) {
        _surface = ctx->navMeshSurface;
    }
}
