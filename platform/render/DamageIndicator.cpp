#include "platform/render/DamageIndicator.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace eng {

void DamageIndicator::indicate(GameObject& target) {
    Hit h;
    h.target = Ref<GameObject>(&target);
    h.targetName = target.name();
    h.attackerPosition = transform().position();
    h.direction = math::safeNormalize(h.attackerPosition - target.transform().position());
    const glm::vec3 f = target.transform().forward();
    const glm::vec3& d = h.direction;
    // Signed angle on the ground plane; left-handed with +Y up, so forward turned right is +X.
    h.angle = glm::degrees(std::atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z));
    h.time = world().time().time();
    hits_.push_back(std::move(h));
    if (hits_.size() > kKept) {
        hits_.pop_front();
    }
}

} // namespace eng
