/*
 * Enabling starts a cycle: moveToCurrent sends the agent to the point at _index, update watches
 * for arrival, and WaitAndNext waits, advances the index and calls moveToCurrent again. _moving
 * separates the two phases, and update does nothing while it is false.
 */
#include "hideseek/SimpleHiderAI.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateWriter.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavAgent.h"

#include <glm/geometric.hpp>

namespace {

constexpr float kMinTurnSpeedSq = 0.001f;
constexpr float kTurnRate = 10.f;

} // namespace

void SimpleHiderAI::bindMethods(eng::MethodTable<SimpleHiderAI>& t) {
    ENG_BIND(t, WaitAndNext);
}

void SimpleHiderAI::awake() {
    _agent = eng::Ref<eng::NavAgent>(getComponent<eng::NavAgent>());
    if (!_agent) {
        eng::logErrorF("SimpleHiderAI: {} has no navigation agent", name());
    }
}

// Every enable restarts the walk at the first point.
void SimpleHiderAI::onEnable() {
    if (waypoints.empty()) {
        return;
    }
    _index = 0;
    moveToCurrent();
}

void SimpleHiderAI::moveToCurrent() {
    // The index is not checked here: callers make sure that the list is not empty and _index lies
    // inside it.
    const eng::Ref<eng::GameObject>& point = waypoints[static_cast<std::size_t>(_index)];
    ENG_FAIL_IF(!point, "SimpleHiderAI: {} has no waypoint {}", name(), _index);
    MoveTo(point->transform().position());
}

void SimpleHiderAI::MoveTo(glm::vec3 position) {
    _moving = true;
    if (!_agent) {
        return;
    }
    _agent->setStopped(false);
    _agent->setDestination(position);
}

void SimpleHiderAI::update() {
    if (!_moving || !_agent) {
        return;
    }
    if (animator) {
        animator->setFloat(speedParam, glm::length(_agent->velocity()));
    }
    // Paths are found at once, so there is never a pending one.
    if (_agent->remainingDistance() <= arrivalThreshold) {
        startRoutine(&SimpleHiderAI::WaitAndNext);
        return;
    }
    turnTowardTravel();
}

void SimpleHiderAI::turnTowardTravel() {
    const glm::vec3 v = _agent->desiredVelocity();
    // Almost at rest, below about 0.03 units per second, the velocity gives no usable direction,
    // so the figure keeps its facing.
    if (glm::dot(v, v) < kMinTurnSpeedSq) {
        return;
    }
    eng::Transform& t = transform();
    const glm::quat look = eng::math::lookRotation(v, eng::math::up());
    // Turns by a share of the remaining angle: at 60 frames a second 10 / 60, about a sixth per
    // frame, so the turn slows as it closes in.
    t.setRotation(eng::math::slerp(t.rotation(), look, world().time().deltaTime() * kTurnRate));
}

// Clearing _moving first keeps the next frames from starting a second wait for the same arrival.
eng::Routine SimpleHiderAI::WaitAndNext() {
    _moving = false;
    co_await eng::waitSeconds(waitAtPoint);
    // Asked again because the list may have been emptied during the wait.
    if (waypoints.empty()) {
        co_return;
    }
    ++_index;
    // With three points, index 2 becomes 3 and wraps to 0 when looping. Without looping it stays
    // at 3, one past the end, until onEnable sets it back.
    if (_index >= waypointCount()) {
        if (!loop) {
            co_return; // stands at the last point until enabled again
        }
        _index = 0;
    }
    moveToCurrent();
}

void SimpleHiderAI::writeState(eng::StateWriter& out) const {
    out.write("index", _index);
    out.write("moving", _moving);
    out.write("waypoints", waypointCount());
}
