/*
 * Runs a seeker as a chain of checks in update: external freeze, round gate and start delay each
 * hold the agent and end the frame; past them the target is refreshed, chased or given up, and the
 * strike layer is lowered when due. The target comes from the field of view, and setTarget stores
 * it with its body parts so that later steps need no look-ups. While there is no target, patrol
 * sets only speed and animation; the destinations come from outside it, as from
 * SeekerNavMeshRoamer.
 */
#include "hideseek/SimpleSeekerAI.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "hideseek/QuellarySingleton.h"
#include "hideseek/RagdollDeath.h"
#include "hideseek/RoomWorkNPC_AI.h"
#include "hideseek/SimpleFieldOfView.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "player/FPSPlayer.h"
#include "ui/SeekerWarningHUD.h"

namespace {

// The callback is static and so outlives any single seeker; the reset empties it.
const eng::StaticsReset kStaticsReset([] { SimpleSeekerAI::OnTargetingPlayer = nullptr; });

constexpr float kWarpReach = 2.f;
// A squared speed: 0.01 stands for 0.1 units per second.
constexpr float kMovingSqrSpeed = 0.01f;

} // namespace

void SimpleSeekerAI::bindMethods(eng::MethodTable<SimpleSeekerAI>& t) {
    ENG_BIND(t, SetFrozenState);
    ENG_BIND(t, PlayVictory);
    ENG_BIND(t, PlayLose);
    ENG_BIND(t, PlayTakeDamage);
}

// No target counts as dead, so callers need no null check of their own. The search goes up through
// the parents because a collider may sit on a child of the body that carries the death flag.
bool SimpleSeekerAI::IsDead(const eng::GameObject* target) {
    if (!target) {
        return true;
    }
    if (const RagdollDeath* ragdoll = target->getComponentInParent<RagdollDeath>();
        ragdoll && ragdoll->isDead) {
        return true;
    }
    const RoomWorkNPC_AI* npc = target->getComponentInParent<RoomWorkNPC_AI>();
    return npc && npc->isDead;
}

// ---------------------------------------------------------------- life cycle

void SimpleSeekerAI::awake() {
    _agent = getComponent<eng::NavAgent>();
    TryWarpToNavmesh();
}

void SimpleSeekerAI::start() {
    // The HUD publishes its warning when it is created, so it is there before any first frame.
    if (const SeekerWarningHUD* hud = SeekerWarningHUD::Instance.get(); hud && hud->warningImage) {
        Warning = hud->warningImage;
    }
    // startDelay matters only with startFrozen set; otherwise _started is true at once and update
    // never looks at _startTime.
    _started = !startFrozen;
    _startTime = world().time().time() + startDelay;
    TryWarpToNavmesh();
    if (startFrozen) {
        FreezeAI();
    }
    const QuellarySingleton* round = QuellarySingleton::instance.get();
    if (round && !round->patrolPoints.empty()) {
        const std::size_t count = round->patrolPoints.size();
        // An index beyond the list wraps, so 7 of 5 points gives point 2, and a negative one gives
        // the first point.
        const std::size_t at = _patrolIndex >= 0 ? static_cast<std::size_t>(_patrolIndex) % count : 0;
        if (const eng::GameObject* point = round->patrolPoints[at].get()) {
            SetDestination(point->transform().position());
        }
    }
    setMoveBools(false, false);
    if (animator) {
        _upperBodyLayerIndex = animator->getLayerIndex(upperBodyLayerName);
    }
}

// The gate also holds the seeker while the player lies dead: the countdown's end opens the seeker's gate
// again after a death during the countdown, and a dead player is nobody to hunt.
bool SimpleSeekerAI::gated() const {
    if (!useGameStateGate) {
        return false;
    }
    const GameStat* level = GameStat::instance.get();
    if (!level) {
        return false;
    }
    // The environments are shared with the shooter levels, which run no hide-mode round: there the seeker
    // they carry has nobody to hunt.
    const QuellarySingleton* round = QuellarySingleton::instance.get();
    if (!round || !round->GameplayStartSeeker) {
        return true;
    }
    // Anything below one hit point counts as dead, so 0.5 holds the seeker as well.
    return level->PlayerScr && level->PlayerScr->hitPoints < 1.f;
}

void SimpleSeekerAI::update() {
    // Raised first and lowered only past all the checks, so each early return leaves the seeker
    // marked as holding still.
    holding_ = true;
    if (isExternallyFrozen) {
        holdAgent();
        return;
    }
    if (gated()) {
        FreezeAI();
        return;
    }
    // Runs once, when the gate is first found open. _started is still false, so the delay applies
    // too, counted from start: with a delay of 3 seconds, a gate opening after 1 leaves 2 to wait,
    // one opening after 10 leaves none.
    if (useGameStateGate && GameStat::instance && startFrozen) {
        startFrozen = false;
        if (_agent) {
            _agent->setStopped(false);
        }
    }
    if (!_started) {
        if (world().time().time() < _startTime) {
            FreezeAI();
            return;
        }
        _started = true;
        if (_agent) {
            _agent->setStopped(false);
        }
    }
    holding_ = false;
    UpdateTarget();
    MoveAndStrike();
    dropStrikeLayer();
}

// ---------------------------------------------------------------- target

void SimpleSeekerAI::UpdateTarget() {
    if (!fov) {
        return;
    }
    // The scan runs at intervals, so its result can be older than this frame.
    eng::GameObject* seen = fov->CurrentTarget.get();
    // A body that died since the last scan is no new target.
    if (seen && IsDead(seen)) {
        seen = nullptr;
    }
    // Losing sight drops the target at once, since an empty scan result differs from the current
    // target. The event is raised for a new target only, not for a loss.
    if (seen != _target.get()) {
        setTarget(seen);
        if (seen) {
            OnTargetFound.raise(seen);
        }
    }
    dropDeadTarget();
}

// Keeps the target and its cached parts in step; assigning _target directly would leave the parts
// of the previous body behind.
void SimpleSeekerAI::setTarget(eng::GameObject* target) {
    _target = target;
    targetBody_ = target ? target->getComponentInParent<FPSPlayer>() : nullptr;
    targetNpc_ = target ? target->getComponentInParent<RoomWorkNPC_AI>() : nullptr;
    targetRagdoll_ = target ? target->getComponentInParent<RagdollDeath>() : nullptr;
    targetIsPlayer_ = target && (targetBody_ || target->compareTag(tags::Player));
}

// The same test as IsDead, on the parts found when the target was taken.
void SimpleSeekerAI::dropDeadTarget() {
    const bool dead =
        !_target || (targetRagdoll_ && targetRagdoll_->isDead) || (targetNpc_ && targetNpc_->isDead);
    if (dead && _target) {
        setTarget(nullptr);
    }
}

// ---------------------------------------------------------------- move and strike

void SimpleSeekerAI::MoveAndStrike() {
    // Needed here as well, because UpdateTarget returns early without a field of view and a target
    // may then have died unnoticed.
    dropDeadTarget();
    if (_target) {
        chase();
    } else {
        patrol();
    }
}

void SimpleSeekerAI::patrol() {
    eng::NavAgent* agent = _agent.get();
    if (agent) {
        agent->speed = patrolSpeed;
    }
    const QuellarySingleton* round = QuellarySingleton::instance.get();
    const float remaining = agent ? agent->remainingDistance() : 0.f;
    if (animator && round && !round->patrolPoints.empty() && remaining <= arrivalThreshold) {
        animator->setTrigger("LookAround");
    }
    // A path with more than half the arrival threshold left counts as walking even at zero speed,
    // so the animation does not drop to standing while the agent gets going.
    const bool walking = agent && agent->hasPath() &&
                         (glm::dot(agent->velocity(), agent->velocity()) > kMovingSqrSpeed ||
                          remaining > arrivalThreshold * 0.5f);
    setMoveBools(walking, false);
    // A lost or killed target leads here, so this is where the callback and the warning are
    // switched off.
    targetingPlayer(false);
    showWarning(false);
}

void SimpleSeekerAI::chase() {
    eng::NavAgent* agent = _agent.get();
    float speed = chaseSpeed;
    if (targetIsPlayer_ && slowPlayers) {
        speed = slowChaseSpeed;
        targetingPlayer(true);
        showWarning(true);
    } else if (targetNpc_ && slowNPCs) {
        speed = slowChaseSpeed;
    }
    if (agent) {
        agent->speed = speed;
    }
    const glm::vec3 at = _target->transform().position();
    SetDestination(at);
    const double now = world().time().time();
    if (glm::distance(transform().position(), at) <= attackRange && now >= _nextAttackTime) {
        Strike();
    }
    setMoveBools(true, true);
    // Strike clears the target after a blow that landed, which also makes targetIsPlayer_ false;
    // the callback thus hears of the end of the chase in the frame of the kill.
    if (!targetIsPlayer_) {
        targetingPlayer(false);
    }
}

void SimpleSeekerAI::Strike() {
    const double now = world().time().time();
    // The cooldown starts even if the blow turns out to hit nothing.
    _nextAttackTime = now + attackCooldown;
    // A seeker without an animator still strikes; only the blow's animation is missing.
    if (animator) {
        animator->setTrigger("Attack");
        // A negative index means that there is no such layer to raise.
        if (_upperBodyLayerIndex >= 0) {
            animator->setLayerWeight(_upperBodyLayerIndex, 1.f);
            _upperBodyLayerUntil = now + upperBodyLayerDuration;
        }
    }
    if (RoomWorkNPC_AI* npc = targetNpc_.get()) {
        npc->Kill();
        // Looked up on the NPC's own object, not its parents. The push points from the seeker to
        // the NPC, so the body falls away from the blow.
        if (RagdollDeath* ragdoll = npc->getComponent<RagdollDeath>()) {
            ragdoll->Die(npc->transform().position() - transform().position(), ragdollForceOnKill);
        }
        setTarget(nullptr);
        return;
    }
    if (targetIsPlayer_) {
        // A body tagged "Player" without the player's body component takes no blow.
        if (FPSPlayer* body = targetBody_.get()) {
            // One point more than full health, 101 for a maximum of 100, so the blow exceeds
            // whatever is left.
            body->ApplyDamage(body->maximumHitPoints + 1.f, &transform(), true);
            setTarget(nullptr);
        }
    }
}

void SimpleSeekerAI::dropStrikeLayer() {
    // Zero in _upperBodyLayerUntil means that no layer is raised, so the weight is written back
    // once per strike: a blow at 12.0 with a duration of 1.5 lowers it at 13.5.
    if (!animator || _upperBodyLayerIndex < 0 || _upperBodyLayerUntil <= 0.0) {
        return;
    }
    if (world().time().time() >= _upperBodyLayerUntil) {
        animator->setLayerWeight(_upperBodyLayerIndex, 0.f);
        _upperBodyLayerUntil = 0.0;
    }
}

// ---------------------------------------------------------------- agent

void SimpleSeekerAI::holdAgent() {
    eng::NavAgent* agent = _agent.get();
    if (!agent || !agent->isOnNavMesh()) {
        return;
    }
    agent->setStopped(true);
    // Stopping alone could let the agent glide on with its remaining speed. The path goes too, so
    // after a release the seeker stands until it is given a new destination.
    agent->setVelocity(glm::vec3(0.f));
    agent->resetPath();
    setMoveBools(false, false);
}

void SimpleSeekerAI::FreezeAI() {
    holdAgent();
}

void SimpleSeekerAI::SetFrozenState(bool frozen) {
    // Set before the agent is checked, so a seeker that is off the mesh now is still held by
    // update later.
    isExternallyFrozen = frozen;
    eng::NavAgent* agent = _agent.get();
    if (!agent || !agent->isOnNavMesh()) {
        return;
    }
    if (frozen) {
        holdAgent();
    } else {
        agent->setStopped(false);
    }
}

void SimpleSeekerAI::TryWarpToNavmesh() {
    if (!_agent) {
        return;
    }
    eng::NavHit hit;
    // Without mesh within 2 units the agent stays where it is, and the isOnNavMesh checks
    // elsewhere then keep it from being commanded.
    if (world().system<eng::NavMesh>().samplePosition(transform().position(), kWarpReach, hit)) {
        _agent->warp(hit.position);
    }
}

void SimpleSeekerAI::SetDestination(glm::vec3 to) {
    eng::NavAgent* agent = _agent.get();
    // The freeze is checked here because setStopped(false) below would otherwise release it.
    if (isExternallyFrozen || !agent || !agent->isOnNavMesh()) {
        return;
    }
    agent->setStopped(false);
    agent->setDestination(to);
}

// ---------------------------------------------------------------- animator and HUD

void SimpleSeekerAI::setMoveBools(bool walking, bool running) {
    if (!animator) {
        return;
    }
    // The last written value is remembered, so calling this every frame touches the animator only
    // on a change. Code that sets these parameters elsewhere would put the memory out of step.
    if (walkingBool_ != static_cast<int>(walking)) {
        walkingBool_ = static_cast<int>(walking);
        animator->setBool("IsWalking", walking);
    }
    if (runningBool_ != static_cast<int>(running)) {
        runningBool_ = static_cast<int>(running);
        animator->setBool("IsRunning", running);
    }
}

void SimpleSeekerAI::showWarning(bool shown) {
    if (Warning && Warning->activeSelf() != shown) {
        Warning->setActive(shown);
    }
}

void SimpleSeekerAI::targetingPlayer(bool chasing) {
    if (OnTargetingPlayer) {
        OnTargetingPlayer(chasing);
    }
}

void SimpleSeekerAI::PlayVictory() {
    if (animator) {
        animator->setTrigger("Victory");
    }
}

void SimpleSeekerAI::PlayLose() {
    if (animator) {
        animator->setTrigger("Lose");
    }
}

void SimpleSeekerAI::PlayTakeDamage() {
    if (animator) {
        animator->setTrigger("TakeDamage");
    }
}
