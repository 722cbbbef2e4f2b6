#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Template.h"
#include "platform/physics/RaycastHit.h"
#include "platform/time/Routine.h"
#include "player/WeaponBehavior.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class Animator;
class Rigidbody;
class Transform;
} // namespace eng

class AI;

// The hit points of a shooter NPC (on its root). Takes the damage of every source, retargets the brain, and
// at 0 runs one of the two deaths: the many-body death with the kill bookkeeping, or the single-body death
// that swaps in a dead replacement.
class CharacterDamage : public WeaponHitReceiver {
    ENG_CLASS(CharacterDamage, WeaponHitReceiver)

    static constexpr float kBackstabFactor = 32.f;

    bool isEnemy = false;
    bool isGenericTenvikEnemy = false;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::GameObject> HealthCanvas;
    eng::Ref<eng::GameObject> YellowBar;
    eng::Ref<eng::GameObject> RedBar;
    eng::SceneEvent<> onDie;
    eng::Ref<AI> AIComponent;
    eng::Ref<eng::Component> RemoveBodyComponent; // the body-removal component; none is built yet
    float hitPoints = 100.f;
    float initialHitPoints = 100.f;
    float attackForce = 2.75f;
    eng::Template gunItem;
    eng::Ref<eng::GameObject> gunObj;
    eng::Ref<eng::GameObject> gunInst;
    glm::vec3 gunItemRotation{0.f, 180.f, 180.f};
    std::vector<eng::Ref<eng::Rigidbody>> bodies;
    bool ragdollActive = false;
    bool killCounted = false; // the kill is in the tally (its death or the flame's burn): it counts once
    bool ragdollState = false;
    eng::Template deadReplacement;
    eng::Template deadObject;
    eng::Ref<eng::GameObject> dead;
    eng::AudioClip dieSound;
    bool notParent = false;
    bool removeBody = false;
    float bodyStayTime = 15.f;
    float gunStayTime = -1.f;
    float sloMoDeathChance = 0.f;
    bool sloMoBackstab = true;
    float sloMoDeathTime = 0.9f;
    float sloMoBackstabTime = 0.9f;
    eng::SceneEvent<> OnDeath;
    glm::vec3 attackerPos2{0.f};
    glm::vec3 attackDir2{0.f};
    eng::Ref<eng::GameObject> myTransform;
    bool explosionCheck = false;
    int raymask = 1 << 13;
    eng::Template DeathSound;
    float HealthDivisor = 1.f;
    eng::Ref<eng::GameObject> floatingDamagePoint;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override;

    void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, eng::Transform* attacker,
                     bool isPlayer, bool isExplosion, eng::Rigidbody* hitBody = nullptr,
                     float bodyForce = 0.f);
    void RagDollDie(eng::Rigidbody* hitBody, float bodyForce);
    void Die();
    void TryPlayDeath();
    eng::Routine ApplyForce(eng::Rigidbody* body, float force);
    static void CopyTransformsRecurse(const eng::Transform& src, eng::Transform& dst);
    bool alive() const { return hitPoints > 0.f; }

    // --- what the player's weapon reaches
    Kind hitKind() const override { return Kind::Character; }
    bool takesShots() const override;
    bool takesArrow() const override;
    void stopEnemy() override;
    void takeWeaponHit(const WeaponHit& hit) override;

private:
    void takeBodies();
    void updateBars();
    void updateBodies();
    void makeKinematic(bool kinematic);
    void dropGun();
    void retarget(eng::Transform* attacker, bool isPlayer, bool isExplosion);
    bool backstab() const;
    void die(bool isPlayer);
    void countKill();
    void silenceBrain();
    void playDieSound() const;
    void unregister();
    void bulletTime(float seconds);
    void pushReplacement(eng::GameObject& copy);
    void fighterDeath();
};
