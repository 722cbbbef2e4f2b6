#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class AudioSource;
}

class AI;
class FPSRigidBodyWalker;
class WeaponImpactEffects;

// A shooter NPC's gun: paces the bursts its brain starts, aims with an inaccuracy, casts the shot ray, deals
// the damage by the layer of what it hits, flashes the muzzle and plays the shot; it also makes the NPC
// crouch and stand in turns.
class NPCAttack : public eng::Component {
    ENG_CLASS(NPCAttack, eng::Component)

    bool isSniperEnemy = false;
    float TimeToOnCrouchState = 0.f;
    float TimeToOnStandState = 0.f;
    eng::Ref<AI> AIComponent;
    eng::Ref<WeaponImpactEffects> WeaponEffectsComponent;
    eng::Ref<FPSRigidBodyWalker> FPSWalker;
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<eng::GameObject> myTransform;
    glm::vec3 targetPos{0.f};
    float range = 100.f;
    float inaccuracy = 0.5f;
    float fireRate = 0.097f;
    int burstShots = 0;
    int randomShots = 0;
    float force = 20.f;
    float damage = 10.f;
    bool isMeleeAttack = false;
    float damageAmt = 0.f;
    bool doneShooting = true;
    int shotsFired = 0;
    bool randBurstState = false;
    int randShotsAmt = 0;
    bool shooting = false;
    bool reloading = false;
    bool mFlashState = false;
    glm::vec3 rayOrigin{0.f};
    glm::vec3 targetDir{0.f};
    std::vector<eng::RaycastHit> hits;
    bool hitObject = false;
    eng::Ref<eng::GameObject> muzzleFlash;
    eng::AudioClip firesnd;
    float fireFxRandPitch = 0.86f;
    eng::Ref<eng::AudioSource> aSource;
    double shootStartTime = 0.0;

    void onEnable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // Starts or continues a burst.
    void Fire();
    void FireOneShot();
    void Crouch();
    void Stand();
    void OffMuzzle();

    static void bindMethods(eng::MethodTable<NPCAttack>& t);

private:
    glm::vec3 aimPoint();
    bool burstTargetHeld() const;
    void dealDamage(eng::GameObject& obj);
    void playShot();
    double now() const;
};
