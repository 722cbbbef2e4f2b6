#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace eng {
class Animator;
class AudioSource;
class Camera;
class Collider;
class ParticleSystem;
class Slider;
} // namespace eng

// The player's taser: one shot from the camera reaches every collider in a narrow cone that the camera
// sees, and freezes each seeker it reaches. Every call of Shoot fires; the gauge stays full.
class TaserGun : public eng::Component {
    ENG_CLASS(TaserGun, eng::Component)

    float range = 50.f;         // metres: search radius and ray length
    float freezeDuration = 3.f; // seconds a hit seeker stays frozen
    float reloadTime = 5.f;     // recharge time of the gauge; nothing recharges it yet
    float coneAngle = 35.f;     // full width of the cone, degrees
    eng::Ref<eng::Camera> playerCamera;
    eng::Ref<eng::ParticleSystem> hitParticle;
    eng::Ref<eng::Slider> powerSlider;
    eng::Ref<eng::AudioSource> audioSource;
    eng::AudioClip shootClip;
    eng::Ref<eng::Animator> animator;
    bool canShoot = true; // readiness; no shot tests or clears it

    void start() override;

    void Shoot();
    void OnShoot() {}

    static void bindMethods(eng::MethodTable<TaserGun>& t);

private:
    void shootFrom(glm::vec3 origin, glm::vec3 forward);
    void hit(eng::Collider& col, glm::vec3 point);
};
