#include "platform/render/DamageIndicator.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace eng {

void DamageIndicator::indicate(GameObject& target) {
    if (hits_.capacity() < kKept) {
        hits_.reserve(kKept);
    }
    if (hits_.size() < kKept) {
        hits_.emplace_back();
    } else {
        std::rotate(hits_.begin(), hits_.begin() + 1, hits_.end()); // the oldest comes last, to be reused
    }
    Hit& h = hits_.back();
    h.target = Ref<GameObject>(&target);
    h.targetName.assign(target.name());
    h.attackerPosition = transform().position();
    h.direction = math::safeNormalize(h.attackerPosition - target.transform().position());
    const glm::vec3 f = target.transform().forward();
    const glm::vec3& d = h.direction;
    // Signed angle on the ground plane; left-handed with +Y up, so forward turned right is +X.
    h.angle = glm::degrees(std::atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z));
    h.time = world().time().time();
}

} // namespace eng
