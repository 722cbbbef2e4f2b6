/*
 * Takes weapon hits off an NPC's health and, on the hit that uses it up, first kills the AI, which
 * ends its sounds and thinking, then starts the ragdoll death, which tells the listeners.
 */
#include "hideseek/RoomFleeDamageReceiver.h"

#include "hideseek/RagdollDeath.h"
#include "hideseek/RoomWorkNPC_AI.h"
#include "platform/core/Transform.h"

void RoomFleeDamageReceiver::awake() {
    if (!ragdoll) {
        ragdoll = getComponent<RagdollDeath>();
    }
    if (!ai) {
        ai = getComponent<RoomWorkNPC_AI>();
    }
}

void RoomFleeDamageReceiver::takeWeaponHit(const WeaponHit& hit) {
    ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, hit.isExplosion,
                nullptr, 0.f);
}

void RoomFleeDamageReceiver::ApplyDamage(float dmg, glm::vec3 attackDir, glm::vec3 attackerPos,
                                         eng::Transform* attacker, bool isPlayer, bool isExplosion,
                                         eng::Rigidbody* hitBody, float bodyForce) {
    (void)attackDir;
    (void)isPlayer;
    (void)isExplosion;
    (void)hitBody;
    (void)bodyForce;
    // Later hits on a dead NPC stop here. With 50 health, three hits of 20 leave 30, 10 and -10:
    // the third kills, a fourth does nothing.
    if (health <= 0.f) {
        return;
    }
    health -= dmg;
    if (health > 0.f) {
        return;
    }
    if (ai) {
        ai->Kill();
    }
    // Without an attacker the push comes from the attacker's position (the world origin when none is known).
    const glm::vec3 from = attacker ? attacker->position() : attackerPos;
    if (ragdoll) {
        ragdoll->Die(transform().position() - from, ragdollForce);
    }
}
