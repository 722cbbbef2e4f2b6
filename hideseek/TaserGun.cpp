/*
 * Fires a cone-shaped shot from the camera. Shoot plays the sound and the animation first, so both
 * happen even when there is no camera, then hands the camera's position and forward direction to
 * shootFrom. That gathers the colliders in range, drops those outside the cone or behind something
 * else, and passes the others to hit, which places the effect and freezes the enemy.
 */
#include "hideseek/TaserGun.h"

#include "hideseek/EnemyFreeze.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Slider.h"

#include <string>

namespace {
// At or below this length shootFrom uses a zero direction, since dividing a zero vector by its
// length would give NaN.
constexpr float kNoLength = 1e-5f;
// Every layer but the one rays pass through.
constexpr int kRayMask = -5;
} // namespace

void TaserGun::bindMethods(eng::MethodTable<TaserGun>& t) {
    ENG_BIND(t, Shoot);
    ENG_BIND(t, OnShoot);
}

void TaserGun::start() {
    if (eng::Slider* gauge = powerSlider.get()) {
        gauge->setMaxValue(1.f);
        gauge->setValue(1.f);
    }
}

void TaserGun::Shoot() {
    if (eng::AudioSource* source = audioSource.get(); source && shootClip) {
        source->playOneShot(shootClip);
    }
    if (eng::Animator* anim = animator.get()) {
        anim->setTrigger("Shoot");
    }
    const eng::Camera* cam = playerCamera.get();
    ENG_FAIL_IF(!cam, "TaserGun on '{}': no player camera; shot skipped", name());
    shootFrom(cam->transform().position(), cam->transform().forward());
}

// A collider counts when it lies in the cone (the edge included) and the first thing the ray meets on the
// way to its nearest point is that collider or a part under it.
void TaserGun::shootFrom(glm::vec3 origin, glm::vec3 forward) {
    eng::Physics& physics = world().system<eng::Physics>();
    // The angle is measured from the forward axis to one side, so a 35 degree cone accepts up to
    // 17.5.
    const float halfCone = coneAngle * 0.5f;
    for (eng::Collider* col : physics.overlapSphere(origin, range, eng::kAllLayers)) {
        const glm::vec3 d = col->closestPoint(origin) - origin;
        const float length = glm::length(d);
        const glm::vec3 dir = length > kNoLength ? d / length : glm::vec3(0.f);
        if (eng::math::angleBetween(dir, forward) > halfCone) {
            continue;
        }
        eng::RaycastHit ray;
        if (!physics.raycast(origin, dir, range, ray, kRayMask)) {
            continue;
        }
        const eng::Collider* first = ray.collider.get();
        if (!first || !first->transform().isChildOf(col->transform())) {
            continue;
        }
        hit(*col, ray.point);
    }
}

void TaserGun::hit(eng::Collider& col, glm::vec3 point) {
    eng::logInfo("Hit Collider: " + col.gameObject().name());
    // One particle system serves every hit of a shot, so with several hits it ends up at the last
    // one.
    if (eng::ParticleSystem* particle = hitParticle.get()) {
        particle->transform().setPosition(point);
        particle->gameObject().setActive(true);
        particle->play();
    }
    // The component may sit above the collider that was hit. An enemy with several colliders
    // reached by one shot gets a Freeze call for each of them.
    if (EnemyFreeze* freeze = col.gameObject().getComponentInParent<EnemyFreeze>()) {
        eng::logInfo("Freezing enemy: " + freeze->gameObject().name());
        freeze->Freeze(freezeDuration);
    }
}
