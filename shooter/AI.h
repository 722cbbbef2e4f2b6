#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
class Collider;
class NavAgent;
} // namespace eng

class CharacterDamage;
class FPSRigidBodyWalker;
class NPCAttack;
class NPCRegistry;
class PlayerWeapons;
class WaypointGroup;

// The brain of a shooter NPC: watches for its target (the player, or an NPC that shot it), walks its patrol
// or closes in, takes the nearest cover once it is hit, and starts a gunfire burst whenever its attack is
// due. What the gunfire and the damage read is kept in the named fields below.
class AI : public eng::Component {
    ENG_CLASS(AI, eng::Component)

    // --- who it is
    bool isEnemy = true;
    bool isfighterEnemy = false;
    std::string EnemyName = "Enemy";
    bool isCrouchState = false; // written by the gunfire's crouch/stand turns
    eng::Ref<eng::GameObject> BurnFire;
    bool spawned = false;

    // --- the player and its parts (found at start)
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<eng::GameObject> playerTransform; // the player's object, as the gunfire compares targets
    eng::Ref<FPSRigidBodyWalker> FPSWalker;
    eng::Ref<PlayerWeapons> PlayerWeaponsComponent;

    // --- own parts (found when enabled)
    eng::Ref<NPCAttack> NPCAttackComponent;
    eng::Ref<CharacterDamage> CharacterDamageComponent;
    eng::Ref<eng::Component> NPCSpawnerComponent; // no spawner of its own kind is built: stays empty
    eng::Ref<NPCRegistry> NPCRegistryComponent;
    eng::Ref<AI> TargetAIComponent; // the NPC it fights, or none
    eng::Ref<eng::NavAgent> agent;
    std::vector<eng::Ref<eng::Collider>> colliders;
    eng::Ref<eng::Animator> AnimatorComponent;
    eng::Ref<eng::Animator> GenericAnimator;
    eng::Ref<eng::AudioSource> vocalFx;

    // --- movement
    float runSpeed = 4.f;
    float walkSpeed = 1.5f;
    float walkAnimSpeed = 1.f;
    float runAnimSpeed = 1.f;

    // --- attack state
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    double attackedTime = -100.0;
    bool huntPlayer = false;
    bool walkOnPatrol = false;
    eng::Ref<WaypointGroup> waypointGroup;
    int firstWaypoint = 0;
    glm::vec3 startPosition{0.f};
    float listenRange = 30.f; // a target this near is noticed
    float attackRange = 30.f; // a noticed target this near is fought
    float shootRange = 20.f;  // a fought target this near is shot from where the NPC stands
    float eyeHeight = 1.6f;
    eng::Ref<eng::GameObject> target; // what it attacks
    float targetEyeHeight = 0.f;
    bool playerIsBehind = false;
    glm::vec3 lastVisibleTargetPosition{0.f};
    bool damaged = false;
    int searchMask = 0; // layers its sight and its shots stop on

    // --- tuning of this brain
    float burstPause = 1.5f;    // seconds from one burst's start to the next
    float thinkInterval = 0.1f; // seconds between two looks for the target
    float coverSearchRadius = 12.f;
    float coverTime = 3.f; // seconds it stays in cover after a hit
    float behindDistance = 2.5f;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override;

    // Freezes the NPC where it stands and nearly silences its gun.
    void StopWalk();
    // Ends all it does, for a dead or burning enemy: its gun (flash hidden), its routines, its agent and its
    // own step.
    void silence();
    // Whether it is fighting now (a target seen or still hunted).
    bool hasTarget() const { return static_cast<bool>(target); }

    static void bindMethods(eng::MethodTable<AI>& t);

private:
    void findOwnParts();
    void findPlayer();
    void think(double now);
    bool sees(const eng::GameObject& other, glm::vec3 at) const;
    void pickTarget();
    void fight(double now);
    void patrol();
    void moveTo(glm::vec3 at, float speed);
    void stand();
    void faceTarget();
    void seekCover();
    void updateBehind();
    glm::vec3 targetPosition() const;

    double nextThink_ = 0.0;
    double nextBurst_ = 0.0;
    bool visible_ = false;
    int patrolIndex_ = -1;
    bool inCover_ = false;
    bool agentWaitsForMesh_ = false;
    double coverUntil_ = 0.0;
    std::vector<eng::Ref<eng::GameObject>> covers_; // objects tagged tags::EnemyCover, found at start
};
