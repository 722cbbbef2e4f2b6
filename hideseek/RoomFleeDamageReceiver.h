#pragma once

#include "platform/core/Ref.h"
#include "player/WeaponBehavior.h"

#include <glm/glm.hpp>

namespace eng {
class Rigidbody;
class Transform;
} // namespace eng

class RagdollDeath;
class RoomWorkNPC_AI;

// A room NPC's damage entry for the player's weapon: its hit points, and at 0 the NPC is killed and thrown
// away from the attacker.
class RoomFleeDamageReceiver : public WeaponHitReceiver {
    ENG_CLASS(RoomFleeDamageReceiver, WeaponHitReceiver)

    float health = 50.f;
    eng::Ref<RagdollDeath> ragdoll; // the object's own when unset
    eng::Ref<RoomWorkNPC_AI> ai;    // the object's own when unset
    float ragdollForce = 6.f;

    void awake() override;
    void writeState(eng::StateWriter& out) const override;

    // isPlayer, isExplosion, hitBody and bodyForce are taken as the shooter enemies' entry takes them and
    // not used.
    void ApplyDamage(float dmg, glm::vec3 attackDir, glm::vec3 attackerPos, eng::Transform* attacker,
                     bool isPlayer, bool isExplosion, eng::Rigidbody* hitBody, float bodyForce);

    Kind hitKind() const override { return Kind::RoomNpc; }
    void takeWeaponHit(const WeaponHit& hit) override;
};
