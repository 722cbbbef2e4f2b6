/*
 * Derives a step bob from the walker's horizontal speed and publishes it as three offsets for
 * others to read, as CameraControl does with camAngleAnim. Speed drives the phase and a fading
 * weight scales the swing, so stopping shrinks the bob without a jump.
 */
#include "player/CamAndWeapAnims.h"

#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "player/FPSRigidBodyWalker.h"

#include <cmath>

void CamAndWeapAnims::start() {
    if (!FPSWalkerComponent) {
        FPSWalkerComponent = world().findObjectOfType<FPSRigidBodyWalker>();
    }
}

void CamAndWeapAnims::update() {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const float dt = world().time().deltaTime();
    float speed = 0.f;
    if (walker && walker->RigidbodyComponent) {
        const glm::vec3 v = walker->RigidbodyComponent->velocity();
        speed = glm::length(glm::vec2(v.x, v.z));
    }
    const bool walking = walker && walker->grounded && walker->moving;
    weight_ = eng::math::moveTowards(weight_, walking ? 1.f : 0.f, fadeSpeed * dt);
    // One full swing every two steps.
    phase_ = eng::math::repeat(phase_ + speed * stepsPerMetre * eng::math::Pi * dt, 2.f * eng::math::Pi);
    const float swing = std::sin(phase_) * weight_;
    // The doubled phase gives two nods in one left-right swing, so one for each step.
    const float nod = std::sin(2.f * phase_) * weight_;
    camAngleAnim = {nod * camBobAngle, 0.f, swing * camBobAngle};
    weapAngleAnim = {nod * weapBobAngle, swing * weapBobAngle * 0.5f, swing * weapBobAngle};
    weapPosAnim = {0.f, -std::abs(swing) * weapBobDrop, 0.f};
}
