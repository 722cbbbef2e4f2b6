#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace eng {
class Animator;
class NavAgent;
} // namespace eng

class FPSPlayer;
class RagdollDeath;
class RoomWorkNPC_AI;
class SimpleFieldOfView;

// The AI seeker's brain: waits frozen until the round releases it, patrols on the roamer's destinations,
// chases the nearest target its field of view reports and kills it with a melee blow.
class SimpleSeekerAI : public eng::Component {
    ENG_CLASS(SimpleSeekerAI, eng::Component)

    // True while the seeker chases the player (slowed), false otherwise.
    static inline std::function<void(bool)> OnTargetingPlayer;
    eng::Event<eng::GameObject*> OnTargetFound;

    eng::Ref<eng::Animator> animator;
    eng::Ref<SimpleFieldOfView> fov;
    bool useGameStateGate = true;
    bool startFrozen = true;
    float startDelay = 0.35f;
    float patrolSpeed = 3.5f;
    float chaseSpeed = 4.2f;
    float slowChaseSpeed = 2.5f;
    bool slowPlayers = true;
    bool slowNPCs = false;
    float attackRange = 1.6f;
    float arrivalThreshold = 0.3f;
    float attackCooldown = 1.f;
    float ragdollForceOnKill = 8.f;
    std::string upperBodyLayerName = "Body Top Layer";
    float upperBodyLayerDuration = 1.15f;

    eng::Ref<eng::NavAgent> _agent;
    int _patrolIndex = 0;
    eng::Ref<eng::GameObject> _target;
    double _nextAttackTime = 0.0;
    bool _started = false;
    double _startTime = 0.0;
    int _upperBodyLayerIndex = 1;
    double _upperBodyLayerUntil = 0.0;
    eng::Ref<eng::GameObject> Warning; // the HUD's warning image
    bool isExternallyFrozen = false;

    void awake() override;
    void start() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override;

    void SetFrozenState(bool frozen);
    void PlayVictory();
    void PlayLose();
    void PlayTakeDamage();
    // Whether the seeker holds still this frame (frozen, gated or waiting): its roamer then plans nothing.
    bool holdsStill() const { return holding_; }

    // A missing target, or one whose ragdoll or room NPC is dead.
    static bool IsDead(const eng::GameObject* target);

    static void bindMethods(eng::MethodTable<SimpleSeekerAI>& t);

private:
    bool gated() const;
    void UpdateTarget();
    void setTarget(eng::GameObject* target);
    void dropDeadTarget();
    void MoveAndStrike();
    void patrol();
    void chase();
    void Strike();
    void FreezeAI();
    void holdAgent();
    void TryWarpToNavmesh();
    void SetDestination(glm::vec3 to);
    void dropStrikeLayer();
    void setMoveBools(bool walking, bool running);
    void showWarning(bool shown);
    static void targetingPlayer(bool chasing);

    bool holding_ = true;
    // What the current target is, found once when it changes.
    eng::Ref<FPSPlayer> targetBody_;
    eng::Ref<RoomWorkNPC_AI> targetNpc_;
    eng::Ref<RagdollDeath> targetRagdoll_;
    bool targetIsPlayer_ = false;
    int walkingBool_ = -1; // last values written, so the animator is only told of changes
    int runningBool_ = -1;
};
