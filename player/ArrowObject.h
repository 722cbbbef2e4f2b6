#pragma once

#include "player/WeaponBehavior.h"

#include <glm/glm.hpp>

namespace eng {
class BoxCollider;
class Collider;
class Renderer;
class Rigidbody;
} // namespace eng

// An arrow from the object pool: it flies nose first, sticks in what it meets (hanging from a moving body),
// hurts it by its layer, falls when the collider it stuck in is switched off, and goes back to the pool
// `waitDuration` seconds after the hit.
class ArrowObject : public WeaponArrowProjectile {
    ENG_CLASS(ArrowObject, WeaponArrowProjectile)
public:
    float damage = 50.f;
    float force = 5.f;
    float hitCheckDist = 0.5f;
    float waitDuration = 10.f;
    int rayMask = 0;
    glm::vec3 scale{1.f};          // local scale under the pool
    glm::vec3 initialColSize{0.f}; // box collider size in flight
    bool hit = false;
    bool falling = false;
    bool startState = false;
    float hitTime = 0.f;
    float startTime = 0.f;
    eng::Ref<eng::Rigidbody> myRigidbody;
    eng::Ref<eng::BoxCollider> myBoxCol;
    eng::Ref<eng::Renderer> myMeshRenderer;
    eng::Ref<eng::Component> AmmoPickupComponent; // switched on while the arrow is stuck
    eng::Ref<eng::Collider> hitCol;
    eng::Ref<eng::GameObject> emptyObject; // the anchor it hangs from
    eng::Ref<FPSPlayer> FPSPlayerComponent;

    void InitializeProjectile() override;

    void awake() override;
    void start() override;
    void update() override;
    void onAncestorDestroyed() override;

private:
    void fly();
    void stick(const eng::RaycastHit& target);
    bool ignores(const eng::Collider& c) const;
    void hang(eng::GameObject& onto, glm::vec3 at);
    void dealDamage(eng::GameObject& obj, glm::vec3 at);
    WeaponHit arrowHit() const;
    void whileStuck();
    void fall();
    void release();
    void backToPool();
    float now() const;

    eng::Ref<WeaponImpactEffects> effects_; // found before the first frame
};
