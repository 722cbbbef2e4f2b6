#include "hideseek/SimpleFieldOfView.h"

#include "hideseek/SimpleSeekerAI.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <limits>

namespace {
constexpr float kNoLength = 1e-5f;
}

void SimpleFieldOfView::update() {
    const double now = world().time().time();
    if (now < _nextScan) {
        return;
    }
    _nextScan = now + scanInterval;
    CurrentTarget = FindNearestVisible();
}

// A body that is dead is passed over: a corpse nearer than a live target would otherwise hide that target
// for as long as it lies there.
eng::GameObject* SimpleFieldOfView::FindNearestVisible() const {
    eng::Physics& physics = world().system<eng::Physics>();
    const glm::vec3 origin = transform().position();
    const glm::vec3 forward = transform().forward();
    const float halfAngle = angle * 0.5f;
    float best = std::numeric_limits<float>::max();
    eng::GameObject* candidate = nullptr;
    physics.overlapSphere(inReach_, origin, radius, targetMask);
    for (eng::Collider* col : inReach_) {
        eng::GameObject& obj = col->gameObject();
        const glm::vec3 d = obj.transform().position() - origin;
        const float distance = glm::length(d);
        const glm::vec3 dir = distance > kNoLength ? d / distance : glm::vec3(0.f);
        if (eng::math::angleBetween(dir, forward) > halfAngle) {
            continue;
        }
        // Trigger zones (task zones, portals) hide nobody.
        if (distance >= best ||
            physics.raycast(origin, dir, distance, obstacleMask, eng::QueryTriggers::Ignore)) {
            continue;
        }
        if (SimpleSeekerAI::IsDead(&obj)) {
            continue;
        }
        candidate = &obj;
        best = distance;
    }
    return candidate;
}
