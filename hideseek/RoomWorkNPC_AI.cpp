// The room NPC's life cycle, its gate, its brain tick and its work cycle.
#include "hideseek/RoomWorkNPC_AI.h"

#include "flow/GameStat.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/render/OffscreenMarker.h"
#include "platform/ui/Image.h"
#include "player/FPSPlayer.h"

#include <algorithm>

namespace {

constexpr float kWarpReach = 2.f;      // a mesh point this near is where the NPC stands when created
constexpr float kBeginStopping = 0.2f; // stopping distance for walking and random points
constexpr float kArrivalSlack = 0.1f;  // over the agent's stopping distance
constexpr int kWorkPointDraws = 10;    // draws in all while the pick repeats the last work point
constexpr glm::vec4 kIndicatorRed{1.f, 0.f, 0.f, 1.f};

} // namespace

const char* toString(RoomWorkNPC_AI::AIState state) {
    switch (state) {
    case RoomWorkNPC_AI::AIState::GoWorkPoint:
        return "GoWorkPoint";
    case RoomWorkNPC_AI::AIState::GoRandomPoint:
        return "GoRandomPoint";
    case RoomWorkNPC_AI::AIState::Idle:
        return "Idle";
    case RoomWorkNPC_AI::AIState::Flee:
        return "Flee";
    }
    return "Idle";
}

void RoomWorkNPC_AI::bindMethods(eng::MethodTable<RoomWorkNPC_AI>& t) {
    ENG_BIND(t, GoWorkAfterPause);
    ENG_BIND(t, Kill);
    ENG_BIND(t, Set_AI_UiIcon);
    ENG_BIND(t, SetIndicatorColor);
    ENG_BIND(t, ResetPanicLoop);
    ENG_BIND(t, ResetVoiceLoop);
}

int RoomWorkNPC_AI::PickNoRepeat(eng::Random& random, int count, int last, int draws) {
    // A count of 0 also gives 0, so callers must rule out an empty list before indexing with the
    // result.
    if (count <= 1) {
        return 0;
    }
    int pick = random.range(0, count);
    // The draw above counts as the first, so draws = 10 allows nine more here. With count 3 and
    // last 1, draws of 1, 1, 2 return 2. If each draw repeats, the repeat is returned: the bound
    // keeps the loop finite. A last of -1 matches no pick, so the first draw stands.
    for (int draw = 1; draw < draws && pick == last; ++draw) {
        pick = random.range(0, count);
    }
    return pick;
}

// ---------------------------------------------------------------- life cycle

void RoomWorkNPC_AI::OnValidate() {
    fleeRepathInterval = std::clamp(fleeRepathInterval, 0.1f, 2.f);
    navmeshSampleAttempts = std::clamp(navmeshSampleAttempts, 1, 30);
    playerThreatDistance = std::max(playerThreatDistance, 0.1f);
    hunterThreatDistance = std::max(hunterThreatDistance, 0.1f);
    navmeshSampleMaxDistance = std::clamp(navmeshSampleMaxDistance, 0.5f, 10.f);
    brainTick = std::clamp(brainTick, 0.05f, 1.f);
    safeDistanceToExitFlee = std::max(safeDistanceToExitFlee, 0.1f);
    minDistanceFromWalls = std::clamp(minDistanceFromWalls, 0.f, 5.f);
    // Squared after the clamps, so the squares match the clamped distances: 64, 100 and 196 with
    // the defaults. A distance changed at run time leaves its square stale until this method runs
    // again.
    playerThreatSqr = playerThreatDistance * playerThreatDistance;
    hunterThreatSqr = hunterThreatDistance * hunterThreatDistance;
    safeExitSqr = safeDistanceToExitFlee * safeDistanceToExitFlee;
}

void RoomWorkNPC_AI::awake() {
    agent = getComponent<eng::NavAgent>();
    if (!animator) {
        animator = gameObject().getComponentInChildren<eng::Animator>(eng::Include::Inactive);
    }
    OnValidate();
    if (!roomVolume) {
        roomVolume = gameObject().getComponentInParent<eng::Collider>();
    }
    // Comes before the freeze or begin below, because FreezeAI does nothing for an agent that is
    // off the mesh. With no mesh point in reach the NPC stays where it was placed.
    if (agent) {
        eng::NavHit hit;
        if (world().system<eng::NavMesh>().samplePosition(transform().position(), kWarpReach, hit)) {
            agent->warp(hit.position);
        }
    }
    if (startFrozen) {
        FreezeAI();
    } else {
        BeginAI();
    }
}

void RoomWorkNPC_AI::onEnable() {
    if (startFrozen) {
        FreezeAI();
    }
}

void RoomWorkNPC_AI::start() {
    // Without a level flow or a known player, the player reference keeps the value it had.
    if (GameStat* level = GameStat::instance.get(); level && level->PlayerScr) {
        player = &level->PlayerScr->gameObject();
    }
}

// Without a round control the gate stays open: the level runs its NPCs as a scene without the gate would.
bool RoomWorkNPC_AI::gateClosed() const {
    if (!useGameStateGate || !GameStat::instance) {
        return false;
    }
    const QuellarySingleton* round = QuellarySingleton::instance.get();
    return round && !round->GameplayStarted;
}

void RoomWorkNPC_AI::update() {
    if (isDead) {
        return;
    }
    // Checked ahead of the brain tick, so a closing gate halts the NPC on the next update instead
    // of up to one tick later.
    if (gateClosed()) {
        FreezeAI();
        return;
    }
    // startFrozen doubles as the mark that the NPC still waits for its first open gate. Clearing
    // it makes this release happen one time, and also lets lateUpdate act.
    if (useGameStateGate && GameStat::instance && startFrozen) {
        startFrozen = false;
        BeginAI();
    }
    const double now = world().time().time();
    if (now < nextBrainTime) {
        return;
    }
    // Counted from now, not from the missed due time, so a long frame causes one late tick and no
    // burst of catch-up ticks. With brainTick 0.2, a tick at 3.05 puts the next on the first frame
    // at or after 3.25.
    nextBrainTime = now + brainTick;
    if (eng::GameObject* threat = GetHighestThreat()) {
        SetState(AIState::Flee, threat);
        return;
    }
    // No threat is left at this point, so flight ends here; the rules of the new state already run
    // in this same tick.
    if (state == AIState::Flee) {
        SetState(enableWorkCycle ? AIState::GoWorkPoint : AIState::Idle);
    }
    runStateRules();
}

// A pause at a random point ends by going back to work, unless the brain tick sent the NPC wandering first.
void RoomWorkNPC_AI::lateUpdate() {
    // The pending flag is kept, not dropped, while the NPC is in another state, so it can take
    // effect in a later Idle.
    if (isDead || !_pendingGoWork || state != AIState::Idle || startFrozen) {
        return;
    }
    // Tested each frame, unlike the Idle rule of the brain tick. If the pause ends at 12.3 and
    // ticks fall at 12.2 and 12.4, a frame at 12.3 sends the NPC to work before the tick can send
    // it wandering.
    if (world().time().time() >= idleEndTime) {
        _pendingGoWork = false;
        SetState(AIState::GoWorkPoint);
    }
}

void RoomWorkNPC_AI::FreezeAI() {
    eng::NavAgent* a = agent.get();
    // When the agent cannot take orders, the animation and the state stay untouched as well.
    if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh()) {
        return;
    }
    a->setStopped(true);
    a->resetPath();
    play(idleAnim);
    state = AIState::Idle;
}

void RoomWorkNPC_AI::BeginAI() {
    if (eng::NavAgent* a = agent.get(); a && a->enabled()) {
        a->setStopped(false);
        a->speed = moveSpeed;
        a->stoppingDistance = kBeginStopping;
    }
    // From Idle with the work cycle off, SetState sees no change and returns, so no entry step
    // runs.
    SetState(enableWorkCycle ? AIState::GoWorkPoint : AIState::Idle);
}

// ---------------------------------------------------------------- states

bool RoomWorkNPC_AI::arrived(float reach) const {
    const eng::NavAgent* a = agent.get();
    // Paths are planned at once, so none is ever pending.
    return a && a->remainingDistance() <= reach;
}

void RoomWorkNPC_AI::runStateRules() {
    // The margin lets arrival register although the agent may halt right at its stopping distance.
    // With the defaults a work point counts as reached within 0.6 (0.5 + 0.1) and a random point
    // within 0.3 (0.2 + 0.1).
    const float slack = agent ? agent->stoppingDistance + kArrivalSlack : kArrivalSlack;
    switch (state) {
    case AIState::GoWorkPoint:
        if (arrived(std::max(workPointStoppingDistance, slack))) {
            beginWork();
        }
        break;
    case AIState::GoRandomPoint:
        if (arrived(slack)) {
            beginPause();
        }
        break;
    case AIState::Idle:
        // Idle covers working, pausing and plain standing; idleEndTime is what ends the first two.
        // Work has no pending flag of its own, so it normally leads here to a random point, whose
        // pause leads back to work. With the work cycle off the NPC stays until a threat comes.
        if (world().time().time() >= idleEndTime && enableWorkCycle) {
            SetState(AIState::GoRandomPoint);
        }
        break;
    case AIState::Flee:
        break;
    }
}

void RoomWorkNPC_AI::beginWork() {
    if (agent) {
        agent->resetPath();
    }
    play(workAnim.empty() ? idleAnim : workAnim);
    idleEndTime = world().time().time() + world().random().range(workDurationRange.x, workDurationRange.y);
    // Written directly, because SetState would run the Idle entry and play idleAnim over the work
    // animation.
    state = AIState::Idle;
}

void RoomWorkNPC_AI::beginPause() {
    if (agent) {
        agent->resetPath();
    }
    play(idleAnim);
    idleEndTime = world().time().time() + world().random().range(randomStopRange.x, randomStopRange.y);
    state = AIState::Idle;
    // This call only raises the pending flag; the length of the pause lies in idleEndTime, and
    // lateUpdate waits for both.
    invoke(&RoomWorkNPC_AI::GoWorkAfterPause, 0.f);
}

void RoomWorkNPC_AI::SetState(AIState newState, eng::GameObject* threat) {
    // Flee may re-enter itself, so each brain tick with a threat in range runs the whole Flee
    // entry again and passes on the current threat. Other repeats are dropped, which keeps a walk
    // from choosing a new point each time.
    if (isDead || (newState == state && newState != AIState::Flee)) {
        return;
    }
    // Must be set before enterState: the entry steps can call SetState again, and a later
    // assignment would overwrite the state they chose.
    state = newState;
    if (debugLogs) {
        eng::logInfoF("{} -> {}", name(), toString(newState));
    }
    enterState(newState, threat);
}

void RoomWorkNPC_AI::enterState(AIState newState, eng::GameObject* threat) {
    switch (newState) {
    case AIState::GoWorkPoint:
        walkTo(AIState::GoWorkPoint, &RoomWorkNPC_AI::goToNextWorkPoint);
        break;
    case AIState::GoRandomPoint:
        walkTo(AIState::GoRandomPoint, &RoomWorkNPC_AI::goToRandomPoint);
        break;
    case AIState::Idle:
        // idleEndTime is not touched here. If it has already passed and the work cycle is on, the
        // next brain tick tries a random point again.
        if (agent) {
            agent->resetPath();
        }
        play(idleAnim);
        stopMoveLoop();
        stopPanicCries();
        break;
    case AIState::Flee: {
        if (agent) {
            agent->speed = fleeSpeed;
        }
        play(runAnim);
        startPanicCries();
        startMoveLoop();
        isBumping = false;
        const double now = world().time().time();
        // Rolled anew on each entry, and the random number is drawn only when the threat is the
        // hunter.
        if (threat && threat == hunter.get() && world().random().value() < rareBumpIntoHunterChance) {
            isBumping = true;
            bumpEndTime = now + bumpDuration;
        }
        nextFleeRepathTime = 0.0;
        FleeFrom(threat);
        break;
    }
    }
}

// Choosing the point may switch the state again (no point: wander, or stand); the loop is for the walk only.
void RoomWorkNPC_AI::walkTo(AIState walking, void (RoomWorkNPC_AI::*choosePoint)()) {
    if (agent) {
        agent->speed = moveSpeed;
    }
    play(moveAnim());
    (this->*choosePoint)();
    // With no work points, choosePoint has already moved on to GoRandomPoint or Idle through a
    // nested SetState. The nested walk starts its own loop, and this outer call must not start one
    // as well.
    if (state == walking) {
        startMoveLoop();
    }
}

void RoomWorkNPC_AI::goToNextWorkPoint() {
    if (workPoints.empty()) {
        diag(name() + " No workPoints assigned -> switching to random points only.");
        SetState(AIState::GoRandomPoint);
        return;
    }
    const int count = static_cast<int>(std::min<std::size_t>(workPoints.size(), INT32_MAX));
    const int index = PickNoRepeat(world().random(), count, lastWorkIndex, kWorkPointDraws);
    // Stored before the null check, so an empty slot counts as the last pick and the next draw
    // tries to avoid it.
    lastWorkIndex = index;
    eng::GameObject* point = workPoints[static_cast<std::size_t>(index)].get();
    if (!point) {
        SetState(AIState::GoRandomPoint);
        return;
    }
    if (agent) {
        // runStateRules reads this distance back for its arrival test, so each kind of walk sets
        // its own value before leaving.
        agent->stoppingDistance = workPointStoppingDistance;
        agent->setDestination(point->transform().position());
    }
}

void RoomWorkNPC_AI::goToRandomPoint() {
    if (!roomVolume) {
        diag(name() + " roomVolume missing -> Idle.");
        // Falling back goes one way, from work point to random point to Idle, so the nested
        // SetState calls come to an end.
        SetState(AIState::Idle);
        return;
    }
    if (agent) {
        agent->stoppingDistance = kBeginStopping;
    }
    glm::vec3 point;
    if (!TryGetRandomPointInVolume(point)) {
        SetState(AIState::Idle);
        return;
    }
    currentRandomTarget = point;
    if (agent) {
        agent->setDestination(point);
    }
}

// ---------------------------------------------------------------- HUD

void RoomWorkNPC_AI::Set_AI_UiIcon() {
    if (eng::Image* icon = UiIconRef.icon.get()) {
        icon->sprite = aiIcon;
    }
    // Hides the cross that RagdollDeath::Die turns on, so the slot shows a living NPC.
    if (eng::Image* cross = UiIconRef.crossImg.get()) {
        cross->gameObject().setActive(false);
    }
}

void RoomWorkNPC_AI::SetIndicatorColor() {
    if (eng::OffscreenMarker* marker = indicator.get()) {
        marker->setColor(kIndicatorRed);
    }
}

void RoomWorkNPC_AI::diag(const std::string& line) const {
    if (debugLogs) {
        eng::logWarning(line);
    }
}
